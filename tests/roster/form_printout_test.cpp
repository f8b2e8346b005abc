// F5 in the record forms: the stored record printed byte for byte by
// SHORTFORMPRT and PRTSCREEN, and the form's record as it was afterwards.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "form_fixture.h"
#include "kit/procedures.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace roster_forms {
namespace {

namespace keys = screen::keys;
using records::ROS;

// A printed line: texts at 1-based columns, blanks between, then carriage
// return and line feed.
std::string row(std::initializer_list<std::pair<int, std::string>> pieces) {
    std::string l;
    for (const auto& [col, text] : pieces) {
        l.resize(static_cast<std::size_t>(col - 1), ' ');
        l += text;
    }
    return l + "\r\n";
}
std::string pad(std::string_view s, std::size_t n) { return std::string(s) + std::string(n - s.size(), ' '); }
std::string right(std::string_view s, std::size_t n) { return std::string(n - s.size(), ' ') + std::string(s); }
const std::string BLANK = "\r\n";
const std::string DATE = pad("March 5, 1992", 21);  // the harness clock's day

struct Standard {
    std::string category, scale, mfgr, model, road, number;
};

std::string short_printout(const Standard& r, bool stored) {
    // clang-format off
    return "\r" + row({{24, "CARLEDGER STANDARD EQUIPMENT RECORD"}}) + row({{54, DATE}}) + BLANK +
           row({{2, "Equipment Category-Type  ["}, {28, pad(r.category, 30)}, {58, "]   Scale ["},
                {69, pad(r.scale, 4)}, {73, "]"}}) +
           BLANK + row({{7, "Model Manufacturer                    Model Name or Number"}}) +
           row({{6, "["}, {7, pad(r.mfgr, 20)}, {27, "]                ["}, {45, pad(r.model, 20)}, {65, "]"}}) +
           BLANK +
           row({{2, "Model Railroad Reporting Marks  ["}, {35, pad(r.road, 6)}, {41, "]  & Road Number  ["},
                {60, right(r.number, 12)}, {72, "]"}}) +
           BLANK + std::string(80, '-') + "\r\n" +
           // the detail (only for a stored record), the group separator and
           // the final structure, a carriage return each; the footer
           (stored ? "\r\r\r" : "\r\r") + "\r" + BLANK + BLANK + row({{118, "PAGE"}, {123, "  1"}}) + "\r\f\r";
    // clang-format on
}

struct Deluxe {
    std::string category, scale, road, number, mfgr, model, material, paint, cost, location, value, promfgr, promodel,
        proroad, pronumber;
    std::string notes[3];
};

std::string deluxe_block(const Deluxe& r) {
    // clang-format off
    return "\r" + row({{24, "CARLEDGER DELUXE EQUIPMENT RECORD"}}) + row({{55, DATE}}) + BLANK +
           row({{14, "Equipment Category-Type  ["}, {40, pad(r.category, 30)}, {70, "]"}}) + BLANK +
           row({{32, "MODEL INFORMATION"}}) +
           row({{3, "Scale ["}, {10, pad(r.scale, 4)}, {14, "]   Railroad reporting marks ["}, {44, pad(r.road, 6)},
                {50, "]  Road number ["}, {66, right(r.number, 12)}, {78, "]"}}) +
           BLANK +
           row({{5, "Manufacturer  ["}, {20, pad(r.mfgr, 20)}, {40, "]      Model  ["}, {55, pad(r.model, 20)},
                {75, "]"}}) +
           BLANK +
           row({{8, "Material   ["}, {20, pad(r.material, 10)}, {30, "]      Paint/color   ["},
                {52, pad(r.paint, 20)}, {72, "]"}}) +
           BLANK +
           row({{5, "Cost  $"}, {12, right(r.cost, 9)}, {21, "]  Location  ["}, {35, pad(r.location, 20)},
                {55, "]  Value $"}, {65, right(r.value, 10)}, {75, "]"}}) +
           BLANK + row({{30, "PROTOTYPE INFORMATION"}}) +
           row({{5, "Manufacturer  ["}, {20, pad(r.promfgr, 20)}, {40, "]      Model  ["}, {55, pad(r.promodel, 20)},
                {75, "]"}}) +
           BLANK +
           row({{7, "Railroad reporting marks  ["}, {34, pad(r.proroad, 6)}, {40, "]    Road number  ["},
                {59, right(r.pronumber, 12)}, {71, "]"}}) +
           BLANK + row({{5, "Notes  ["}, {13, pad(r.notes[0], 60)}, {73, "]"}});
    // clang-format on
}

const Deluxe FULL{
    "BOXCAR",   "HO",       "UP",        "123456",
    "ATHEARN",  "40FT BOX", "PLASTIC",   "BOXCAR RED",
    "1,234.50", "SHELF 3",  "12,345.00", "PULLMAN",
    "PS-1",     "SP",       "98765",     {"BOUGHT AT THE SPRING SHOW", "NEEDS KADEE COUPLERS", "WEATHERED"}};

class FormPrintoutTest : public RecordFormTest {};

// F5 while changing prints the record as stored, not as typed; afterwards
// the form has the typed record, the same field and the same current record,
// and saving stores what the form shows.
TEST_F(FormPrintoutTest, ShortFormPrintsTheStoredRecordAndKeepsTheTypedOne) {
    const std::int64_t position = store(full_record(1234));
    prepare(1234, kit::CHANGE);
    h.type("flatcar")
        .key(keys::F5)
        .checkpoint([&] {
            EXPECT_EQ(shown(8, 6, 30), "FLATCAR");
            EXPECT_EQ(h.cursor().row, 8);
            EXPECT_EQ(ROS.CATEGORY.clip(), "FLATCAR");  // taken from the screen before printing
            EXPECT_EQ(ROS.NOTES, full_record(1234).NOTES);
            EXPECT_EQ(records::ROSTER().position(), position);
            EXPECT_EQ(REQUEST, kit::CHANGE);
        })
        .key(keys::F10);
    SHORTFORM();
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    EXPECT_EQ(h.printer.jobs[0], short_printout({"BOXCAR", "HO", "ATHEARN", "40FT BOX", "UP", "123456"}, true));
    EXPECT_EQ(stored(1234)->CATEGORY.clip(), "FLATCAR");
}

// A record being added is not stored yet: the heading and the record block
// print with blank fields, whatever record the search meets.
TEST_F(FormPrintoutTest, F5DuringAnAddPrintsBlankFields) {
    store(full_record(80));
    for (void (*form)() : {SHORTFORM, RECORDFORM}) {
        screen::reset();
        h.printer.jobs.clear();
        prepare_add(77);
        h.type("boxcar")
            .key(keys::F5)
            .checkpoint([&] {
                EXPECT_EQ(ROS.CATEGORY.clip(), "BOXCAR");
                EXPECT_EQ(ROS.RECORDNUMBER.units, 77);
                EXPECT_EQ(records::ROSTER().position(), 0);
            })
            .key(keys::CTRL_ESC);
        form();
        ASSERT_EQ(h.printer.jobs.size(), 1u);
        if (form == SHORTFORM) {
            EXPECT_EQ(h.printer.jobs[0], short_printout({"", "", "", "", "", "0"}, false));
        } else {
            Deluxe blank{};
            blank.number = blank.pronumber = "0";
            blank.cost = blank.value = "0.00";
            EXPECT_EQ(h.printer.jobs[0], deluxe_block(blank) + BLANK + "\r" + "\r\r");
        }
    }
    EXPECT_EQ(roster_count(), 1);
}

// The second and third notes lines print up to the last one that is not
// blank; then one blank line and carriage returns only.
TEST_F(FormPrintoutTest, RecordFormPrintsTheNotesLinesUpToTheLastFilledOne) {
    struct Case {
        const char* name;
        std::string notes[3];
        std::string tail;  // what follows the "Notes" line, before the blank line
    };
    const std::string L2 = row({{13, pad("NEEDS KADEE COUPLERS", 60)}});
    const std::string L3 = row({{13, pad("WEATHERED", 60)}});
    const std::string BLANK_2 = row({{13, std::string(60, ' ')}});
    const std::vector<Case> cases{
        {"three lines", {"BOUGHT AT THE SPRING SHOW", "NEEDS KADEE COUPLERS", "WEATHERED"}, L2 + L3},
        {"only line 1", {"BOUGHT AT THE SPRING SHOW", "", ""}, "\r"},
        {"only line 3", {"", "", "WEATHERED"}, BLANK_2 + L3},
        {"lines 1 and 2", {"BOUGHT AT THE SPRING SHOW", "NEEDS KADEE COUPLERS", ""}, L2},
    };
    std::int64_t number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen::reset();
        h.printer.jobs.clear();
        records::RosRecord r = full_record(++number);
        r.NOTES = pad(c.notes[0], 60) + pad(c.notes[1], 60) + c.notes[2];
        const std::int64_t position = store(r);
        prepare(number, kit::CHANGE);
        h.key(keys::F5)
            .checkpoint([&] {
                EXPECT_EQ(describe(ROS), describe(r));
                EXPECT_EQ(records::ROSTER().position(), position);
                EXPECT_EQ(h.cursor().row, 5);
            })
            .key(keys::CTRL_ESC);
        RECORDFORM();
        ASSERT_EQ(h.printer.jobs.size(), 1u);
        Deluxe expected = FULL;
        for (int i = 0; i < 3; ++i) expected.notes[i] = c.notes[i];
        EXPECT_EQ(h.printer.jobs[0], deluxe_block(expected) + c.tail + BLANK + "\r" + "\r\r");
    }
}

// Ctrl+Esc typed while the record prints ends the print-out after the
// record block; the form goes on where it was.
TEST_F(FormPrintoutTest, CtrlEscDuringThePrintOutEndsIt) {
    store(full_record(5));
    prepare(5, kit::CHANGE);
    h.key(keys::ENTER)
        .key(keys::F5)
        .key(keys::CTRL_ESC)  // waiting while the print-out runs
        .checkpoint([&] { EXPECT_EQ(h.cursor().row, 7); })
        .key(keys::CTRL_ESC);
    RECORDFORM();
    EXPECT_TRUE(h.script_done());
    ASSERT_EQ(h.printer.jobs.size(), 1u);
    EXPECT_EQ(h.printer.jobs[0], deluxe_block(FULL) + "\r\r");
    EXPECT_EQ(REQUEST, kit::CHANGE);
}

}  // namespace
}  // namespace roster_forms
