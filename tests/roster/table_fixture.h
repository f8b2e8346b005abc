// The fixture of the roster table tests: ROSTER.DAT and RRCAT.DAT created
// empty in a fresh temporary folder, cars added through the record service,
// a stand-in record form that notes how it was called and does what the test
// tells it, and helpers that read a table's page rows off the display.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "harness/harness.h"
#include "records/record_file.h"
#include "roster/roster_table.h"
#include "tests/tables/counting_file.h"

namespace roster_test {

// A roster record; the fields left out keep these values.
struct Car {
    std::string road = "UP";
    std::int64_t number = 1;
    std::string category = "BOXCAR";
    std::string scale = "HO";
    std::string mfgr = "ATHEARN";
    std::string model = "40FT BOX";
    std::string material = "PLASTIC";
    std::string proroad = "SP";
    std::int64_t pronumber = 1;
    std::string promfgr = "PULLMAN";
    std::string promodel = "PS-1";
    std::int64_t recno = 0;  // 0: one more than the last car added
};

// Copies the car into the roster buffer (all but the record number).
void fill(const Car& car);

// The text without its leading and trailing blanks.
std::string trim(std::string s);

// What the stand-in form saw when it was called.
struct FormCall {
    int request = 0;
    std::int64_t number = 0;
    std::string category;
    std::int64_t position = 0;  // the file's current record
};

// Where a table's page rows stand on the screen.
struct PageAt {
    int first_row;  // screen row of page row 1
    int rows;
    int text_col;  // the column read back for each row
    int text_width;
    int bar_col;  // a cell of the bar
};

class RosterTest : public harness::ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void add(std::initializer_list<Car> cars);
    void add(const Car& car);
    // The roster in a key's order, each record as `show` gives it.
    static std::vector<std::string> roster(records::Key key, const std::function<std::string()>& show);

    // Runs the table with the stand-in form over a file that counts reads
    // and positionings.
    void run(const roster::RosterTableDef& def);

    // The page as the user sees it: each row's text clipped, blank rows as
    // "_", the highlighted row marked with '*', trailing blank rows left
    // out: "ATSF *BN UP".
    std::string page(const PageAt& at) const;
    // MODROADTABLE's highlighted row as "MARKS/number" ("none" without
    // one): the table opens at screen row 2, column 1, its page rows on
    // screen rows 7-17, the marks at column 5, the road number at column 47.
    std::string modroad_located() const;
    // Where a text first appears on the screen: {row, col}, {0, 0} if nowhere.
    std::pair<int, int> find(std::string_view text) const;

    // The form: every call noted; `form` (when set) acts for the user.
    static std::vector<FormCall> calls;
    static std::function<void()> form;
    // Form actions, as a real form would carry them out.
    static void add_record(const Car& car);     // the buffer's number kept
    static void change_record(const Car& car);  // the buffer's number kept
    static void delete_record();

    tables_test::CountingFile* counted() { return counting_; }

private:
    static void stand_in_form();
    tables_test::CountingFile* counting_ = nullptr;
    std::int64_t last_recno_ = 0;
};

// The bar and the rows: the reverse of black on light grey, and the rows.
inline constexpr std::uint8_t BAR = 0x07;
inline constexpr std::uint8_t ROWS = 0x70;

}  // namespace roster_test
