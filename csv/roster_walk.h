// A walk through the stored roster: for every record its position and the
// hash of some of its fields, by record number.
//
// start() reads the whole of ROSTER.DAT through its record buffer ROS (the
// file must be open) and leaves ROS holding the last record read. The
// record service keeps one error state for the process, so the walk runs
// in the caller's thread, never beside other work on the record files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "csv/field_set.h"

namespace csv {

class RosterWalk {
public:
    struct Stored {
        std::int64_t position = 0;  // 0: no record of that number
        Hash hash;
    };

    RosterWalk() = default;
    RosterWalk(const RosterWalk&) = delete;
    RosterWalk& operator=(const RosterWalk&) = delete;

    void start(const FieldSet& fields);
    bool started() const { return started_; }
    // The end of the walk: false with the cause when the roster could not
    // be read.
    bool finish(std::string& failure);
    // What the walk noted is not to be used.
    void stop() { started_ = false; }
    // After finish(): the record of a number from 1 to 99999.
    const Stored& stored(std::int64_t number) const { return stored_[static_cast<std::size_t>(number)]; }

private:
    void walk();

    FieldSet fields_;
    std::vector<Stored> stored_;
    bool started_ = false;
    std::string failure_;
};

}  // namespace csv
