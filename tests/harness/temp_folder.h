// A fresh temporary folder as the current folder for each test, removed
// afterwards with everything in it; every record file is closed on both
// sides of a test. For the tests of the companion commands, which run on
// the record service without the headless screen.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "records/record_file.h"

namespace harness {

// The four record files of the current folder held by a child process, as
// a running CARLEDGER holds them, from construction until destruction.
// opened() is false when the child could not open every file.
class HeldFiles {
public:
    HeldFiles() {
        int ready[2];
        if (pipe(ready) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            for (records::File f : {records::File::RRCAT, records::File::ROSTER, records::File::SCALES,
                                    records::File::ROADNAME})
                records::file(f).open();
            char c = records::error_code() == 0 ? 'y' : 'n';
            if (write(ready[1], &c, 1) != 1) _exit(1);
            for (;;) pause();
        }
        char c = 0;
        opened_ = child_ > 0 && read(ready[0], &c, 1) == 1 && c == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~HeldFiles() {
        if (child_ <= 0) return;
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
    HeldFiles(const HeldFiles&) = delete;
    HeldFiles& operator=(const HeldFiles&) = delete;
    bool opened() const { return opened_; }

private:
    pid_t child_ = -1;
    bool opened_ = false;
};

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        records::close_all();
        old_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/carledger-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        records::close_all();
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    static std::string bytes_of(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write_file(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    std::filesystem::path old_, dir_;
};

}  // namespace harness
