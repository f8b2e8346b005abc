#include "platform/lp_printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A temporary folder with a fake `lp` of the test's own, put first on PATH.
class FakeLp : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/carledger-lp-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
    }
    void TearDown() override {
        setenv("PATH", old_path_.c_str(), 1);
        fs::remove_all(dir_);
    }
    void install_lp(const std::string& body) {
        fs::path lp = dir_ / "lp";
        std::ofstream(lp) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(lp, fs::perms::owner_all);
        setenv("PATH", (dir_.string() + ":" + old_path_).c_str(), 1);
    }
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
    std::string old_path_;
};

std::string every_byte() {
    std::string s;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s + "\r\n\f";
}

}  // namespace

TEST_F(FakeLp, JobReachesLpUnchangedWithNoOptionThatChangesBytes) {
    install_lp("printf '%s\\n' \"$@\" > \"" + dir_.string() + "/args\"\ncat > \"" + dir_.string() + "/job\"");
    platform::LpPrinter printer;
    std::string job = every_byte();
    ASSERT_TRUE(printer.submit(job));
    EXPECT_EQ(read("job"), job);
    EXPECT_EQ(read("args"), "-s\n");
}

TEST_F(FakeLp, JobLargerThanThePipeIsTakenWhole) {
    install_lp("cat > \"" + dir_.string() + "/job\"");
    platform::LpPrinter printer;
    std::string job;
    for (int page = 0; page < 3000; ++page) job += std::string(66, '\n') + "page " + std::to_string(page) + "\r";
    ASSERT_TRUE(printer.submit(job));
    EXPECT_EQ(read("job"), job);
}

TEST_F(FakeLp, FailingCommandIsAFault) {
    install_lp("cat > /dev/null\nexit 1");
    platform::LpPrinter printer;
    EXPECT_FALSE(printer.submit("line\r\n"));
    EXPECT_FALSE(printer.out_of_paper());
}

TEST_F(FakeLp, CommandThatDoesNotTakeTheJobIsAFaultNotACrash) {
    install_lp("exit 0");
    platform::LpPrinter printer;
    EXPECT_FALSE(printer.submit(std::string(1 << 20, 'x')));
}

TEST_F(FakeLp, MissingCommandIsAFault) {
    setenv("PATH", dir_.c_str(), 1);
    platform::LpPrinter printer;
    EXPECT_FALSE(printer.submit("line\r\n"));
    EXPECT_EQ(printer.name(), "PRN");
}

TEST_F(FakeLp, OutputOfTheCommandDoesNotReachTheScreen) {
    install_lp("cat > /dev/null\necho 'request id is PRN-1'\necho oops >&2");
    platform::LpPrinter printer;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    bool ok = printer.submit("x");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ok);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}
