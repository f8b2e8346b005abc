// The fixture of the lookup table and form tests: the three lookup files
// created empty in a fresh temporary folder, helpers that fill them through
// the record service and read them back in key order, and helpers that read
// a table's page rows off the display as a short string.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/harness.h"
#include "records/record_file.h"

namespace tables_test {

// Where a table's page rows stand on the screen.
struct PageAt {
    int first_row;  // screen row of page row 1
    int rows;       // page size
    int text_col;   // the column read back for each row
    int text_width;
    int bar_col;  // a cell of the bar
};

// CATTABLE and NAMETABLE have fixed positions; SCALETABLE opens at row 2,
// column 1 when no field has been used before (the placing rule).
inline constexpr PageAt CAT_PAGE{4, 20, 4, 30, 3};
inline constexpr PageAt SCALE_PAGE{5, 8, 7, 4, 6};
inline constexpr PageAt NAME_PAGE{6, 10, 46, 6, 2};  // the marks column

// The bar: the reverse of the rows' black on light grey.
inline constexpr std::uint8_t BAR = 0x07;
inline constexpr std::uint8_t ROWS = 0x70;

class LookupTest : public harness::ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void add_categories(std::initializer_list<std::string_view> values);
    static void add_scales(std::initializer_list<std::string_view> values);
    static void add_scales(const std::vector<std::string>& values);
    static void add_names(std::initializer_list<std::pair<std::string_view, std::string_view>> values);

    // The file's records in key order, clipped; names as "NAME/MARKS".
    static std::vector<std::string> categories();
    static std::vector<std::string> scales();
    static std::vector<std::string> names();

    // The page as the user sees it: each row's text clipped, blank rows as
    // "_", the highlighted row marked with '*', trailing blank rows left out:
    // "10 *12 14".
    std::string page(const PageAt& at) const;
    // The page row (1-based) under the bar, 0 when no row is highlighted.
    int bar_row(const PageAt& at) const;
    // Where a text first appears on the screen: {row, col}, {0, 0} if nowhere.
    std::pair<int, int> find(std::string_view text) const;
};

// "10", "12", ... : count scales two apart from first.
std::vector<std::string> even_scales(int first, int count);

}  // namespace tables_test
