// The fixture of tests that run on the record service without the headless
// screen: each test in a fresh temporary current folder (TempFolder), with
// every record file closed on both sides of it. Derived fixtures that
// override SetUp or TearDown call these first and last.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "records/record_file.h"
#include "tests/harness/temp_folder.h"

namespace harness {

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        records::close_all();
        folder_.emplace();
    }
    void TearDown() override {
        records::close_all();
        folder_.reset();
    }

    // The test's folder.
    const std::filesystem::path& dir() const { return folder_->path(); }

    static std::string bytes_of(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void write_file(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

private:
    std::optional<TempFolder> folder_;
};

}  // namespace harness
