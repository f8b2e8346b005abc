/*
 * Fills a table indexed by record number from a second thread, so that finish() can hand over a
 * ready lookup. The table and failure_ belong to the walking thread until it is joined; only
 * stopping_, which is atomic, is shared while it runs.
 */
#include "csv/roster_walk.h"

#include "csv/failure_cause.h"
#include "records/error_state.h"
#include "records/record_file.h"
#include "records/record_walk.h"

namespace csv {

namespace {

constexpr std::int64_t HIGHEST_RECORD_NUMBER = 99999;

}  // namespace

void RosterWalk::start(const FieldSet& fields) {
    fields_ = fields;
    // One slot more than the highest number lets record n sit at index n; slot 0 stays unused.
    stored_.assign(static_cast<std::size_t>(HIGHEST_RECORD_NUMBER) + 1, Stored{});
    stopping_ = false;
    failure_.clear();
    // An earlier walk must have been joined by now: assigning over a running std::thread
    // terminates the process.
    thread_ = std::thread([this] { walk(); });
}

void RosterWalk::walk() {
    records::RecordFile& roster = records::ROSTER();
    const int failed = records::walk_records(roster, records::ROS_AUTONUMBER, [&] {
        const std::int64_t n = records::ROS.RECORDNUMBER.units;
        // Keeps a number outside the table from writing past its ends.
        if (n >= 1 && n <= HIGHEST_RECORD_NUMBER)
            stored_[static_cast<std::size_t>(n)] = {roster.position(), fields_.hash(&records::ROS)};
        return !stopping_;
    });
    if (failed != records::OK) failure_ = failure_cause() + " reading ROSTER.DAT";
}

bool RosterWalk::finish(std::string& failure) {
    if (thread_.joinable()) thread_.join();
    failure = failure_;
    return failure_.empty();
}

void RosterWalk::stop() {
    if (!thread_.joinable()) return;
    stopping_ = true;
    thread_.join();
}

}  // namespace csv
