// A walk through the stored roster in a thread of its own, so that it
// costs no time while an import reads its rows: for every record its
// position and the hash of some of its fields, by record number.
//
// The walk reads ROSTER.DAT into its record buffer ROS: from start() until
// finish() or stop() returns, nothing else may use ROSTER.DAT or ROS (the
// other files and buffers are free). The file must be open.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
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
    ~RosterWalk() { stop(); }
    RosterWalk(const RosterWalk&) = delete;
    RosterWalk& operator=(const RosterWalk&) = delete;

    void start(const FieldSet& fields);
    bool started() const { return thread_.joinable(); }
    // Waits for the end of the walk; false with the cause when the roster
    // could not be read.
    bool finish(std::string& failure);
    // Ends the walk where it stands; what it noted is not to be used.
    void stop();
    // After finish(): the record of a number from 1 to 99999.
    const Stored& stored(std::int64_t number) const { return stored_[static_cast<std::size_t>(number)]; }

private:
    void walk();

    FieldSet fields_;
    std::vector<Stored> stored_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::string failure_;
};

}  // namespace csv
