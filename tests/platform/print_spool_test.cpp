/*
 * Checks that a spool returns exactly the bytes appended to it, on repeated reads and after
 * clearing, in pieces of at most 64 KiB. The same job runs under two TMPDIR settings. That
 * variable is shared by the whole process, so the fixture saves it before each test and restores
 * it afterwards.
 */
#include "platform/print_spool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::PrintSpool;

// Ends at 307200 bytes or just above, so pieces of at most 65536 bytes must number five or more.
std::string big_job() {
    std::string s;
    for (int i = 0; s.size() < 300 * 1024; ++i) s += "detail " + std::to_string(i) + "\r\n\xAB\0"[i % 2];
    return s;
}

std::vector<std::size_t> piece_sizes(const PrintSpool& spool) {
    std::vector<std::size_t> sizes;
    spool.read([&](std::string_view piece) { sizes.push_back(piece.size()); });
    return sizes;
}

class TmpDir : public ::testing::Test {
protected:
    void SetUp() override {
        const char* t = std::getenv("TMPDIR");
        had_ = t != nullptr;
        // Copied because a later setenv may invalidate the pointer from getenv.
        if (had_) old_ = t;
    }
    void TearDown() override {
        if (had_)
            setenv("TMPDIR", old_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    // Keeps an unset variable distinct from an empty one.
    bool had_ = false;
    std::string old_;
};

TEST_F(TmpDir, ASpoolGivesTheJobBackWholeAsOftenAsAsked) {
    for (const char* tmpdir : {"/tmp", "/nonexistent/folder"}) {  // a file, or memory when none can be made
        setenv("TMPDIR", tmpdir, 1);
        PrintSpool spool;
        const std::string job = big_job();
        // substr cuts the last chunk short at the job's end.
        for (std::size_t at = 0; at < job.size(); at += 1000) spool.append(std::string_view(job).substr(at, 1000));
        EXPECT_EQ(spool.size(), job.size()) << tmpdir;
        EXPECT_TRUE(spool.str() == job) << tmpdir;
        EXPECT_TRUE(spool.str() == job) << tmpdir << ", the second time";
        for (std::size_t n : piece_sizes(spool)) EXPECT_LE(n, 64u * 1024) << tmpdir;
        spool.clear();
        EXPECT_TRUE(spool.empty());
        EXPECT_EQ(spool.str(), "");
        spool.append("next job");
        EXPECT_EQ(spool.str(), "next job") << tmpdir;
    }
}

TEST_F(TmpDir, AnEmptySpoolReadsNothing) {
    PrintSpool spool;
    EXPECT_TRUE(spool.empty());
    EXPECT_TRUE(piece_sizes(spool).empty());
}

}  // namespace
