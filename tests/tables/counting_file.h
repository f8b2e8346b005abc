// A record file that passes every operation on to another and counts the
// records read (next, previous and get), so that a test or benchmark can see
// how many records a table key costs; it also keeps the read-cache hints it
// was given, in order, and can make reads fail the way a failing disk does
// (error 5, the buffer and position unchanged).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "records/error_state.h"
#include "records/record_file.h"

namespace tables_test {

class CountingFile : public records::RecordFile {
public:
    explicit CountingFile(records::RecordFile& real) : real_(real) {}

    long reads() const { return reads_; }
    long seeks() const { return seeks_; }
    void reset() { reads_ = seeks_ = 0; }
    // After `after` more next or previous reads, every such read fails; -1: none fail.
    void fail_reads_after(int after) { reads_left_ = after; }

    void open() override { real_.open(); }
    void create() override { real_.create(); }
    void build_keys() override { real_.build_keys(); }
    void close() override { real_.close(); }
    std::string name() const override { return real_.name(); }
    void set(records::Key key) override {
        ++seeks_;
        real_.set(key);
    }
    void set_by_value(records::Key key) override {
        ++seeks_;
        real_.set_by_value(key);
    }
    void set_by_value(records::Key key, std::int64_t pos) override {
        ++seeks_;
        real_.set_by_value(key, pos);
    }
    void next() override {
        ++reads_;
        if (!failing()) real_.next();
    }
    void previous() override {
        ++reads_;
        if (!failing()) real_.previous();
    }
    void skip(std::int64_t count) override { real_.skip(count); }
    bool eof() const override { return real_.eof(); }
    bool bof() const override { return real_.bof(); }
    void get(records::Key key) override {
        ++reads_;
        real_.get(key);
    }
    void get(std::int64_t pos) override {
        ++reads_;
        real_.get(pos);
    }
    std::int64_t position() const override { return real_.position(); }
    void add() override { real_.add(); }
    void put() override { real_.put(); }
    void remove() override { real_.remove(); }
    void clear(records::ClearTo how) override { real_.clear(how); }
    void read_cache(records::Key key, double fraction) override {
        hints.emplace_back(key, fraction);
        real_.read_cache(key, fraction);
    }

    std::vector<std::pair<records::Key, double>> hints;

private:
    bool failing() {
        if (reads_left_ < 0) return false;
        if (reads_left_ > 0) {
            --reads_left_;
            return false;
        }
        records::set_error(records::ACCESS_DENIED);
        return true;
    }

    records::RecordFile& real_;
    int reads_left_ = -1;
    long reads_ = 0;
    long seeks_ = 0;
};

}  // namespace tables_test
