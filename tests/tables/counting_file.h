// A record file that passes every operation on to another and counts the
// records read (next, previous and get), so that a test or benchmark can see
// how many records a table key costs.
#pragma once

#include <cstdint>
#include <string>

#include "records/record_file.h"

namespace tables_test {

class CountingFile : public records::RecordFile {
public:
    explicit CountingFile(records::RecordFile& real) : real_(real) {}

    long reads() const { return reads_; }
    long seeks() const { return seeks_; }
    void reset() { reads_ = seeks_ = 0; }

    void open() override { real_.open(); }
    void create() override { real_.create(); }
    void build_keys() override { real_.build_keys(); }
    void close() override { real_.close(); }
    std::string name() const override { return real_.name(); }
    void set(records::Key key) override { ++seeks_; real_.set(key); }
    void set_by_value(records::Key key) override { ++seeks_; real_.set_by_value(key); }
    void set_by_value(records::Key key, std::int64_t pos) override { ++seeks_; real_.set_by_value(key, pos); }
    void next() override { ++reads_; real_.next(); }
    void previous() override { ++reads_; real_.previous(); }
    void skip(std::int64_t count) override { real_.skip(count); }
    bool eof() const override { return real_.eof(); }
    bool bof() const override { return real_.bof(); }
    void get(records::Key key) override { ++reads_; real_.get(key); }
    void get(std::int64_t pos) override { ++reads_; real_.get(pos); }
    std::int64_t position() const override { return real_.position(); }
    void add() override { real_.add(); }
    void put() override { real_.put(); }
    void remove() override { real_.remove(); }
    void clear(records::ClearTo how) override { real_.clear(how); }
    void read_cache(records::Key key, double fraction) override { real_.read_cache(key, fraction); }

private:
    records::RecordFile& real_;
    long reads_ = 0;
    long seeks_ = 0;
};

}  // namespace tables_test
