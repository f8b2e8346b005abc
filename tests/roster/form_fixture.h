// The fixture of the record form tests: the four record files created in a
// fresh temporary folder, the lookup entries the forms check against, a
// roster record with every field filled, and the roster buffer prepared the
// way the roster tables prepare it before they call a form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "harness/harness.h"
#include "kit/request.h"
#include "records/fault_injection.h"
#include "records/files.h"
#include "records/record_file.h"

namespace roster_forms {

class RecordFormTest : public harness::ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Category-types BOXCAR, FLATCAR, TANK CAR; scales HO, N, Sn3 (stored
    // with small letters, as a file from elsewhere may hold them); railroads
    // UP, SP, ATSF.
    static void add_lookups();

    // A record with every field and all three notes lines filled.
    static records::RosRecord full_record(std::int64_t number);
    // Stores the record; returns its position.
    static std::int64_t store(const records::RosRecord& record);
    // The stored record with that number, read by its key.
    static std::optional<records::RosRecord> stored(std::int64_t number);
    static int roster_count();

    // As the tables call the form: for an add the buffer cleared with the
    // number filled in and no current record; for a change or a delete the
    // record read by position and current.
    static void prepare_add(std::int64_t number);
    static void prepare(std::int64_t number, kit::Request request);

    // A field of the live screen, clipped of trailing blanks.
    std::string shown(int row, int col, int width) const;
};

// A record as a short text, every field, for comparisons that read as the
// record: "BOXCAR|HO|ATHEARN|...".
std::string describe(const records::RosRecord& r);

}  // namespace roster_forms
