// The links between a window and the steps of its procedure are found in
// the window by variable, not counted by hand: every form and table of the
// program resolves, to the fields its steps act on, and a definition that
// lacks a linked field is refused when it is resolved, before any key.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/layout.h"
#include "records/record_file.h"
#include "roster/record_forms.h"
#include "roster/roster_tables.h"
#include "screen/window.h"
#include "screen/window_fields.h"
#include "tables/lookup_tables.h"

namespace {

using records::ROS;
using roster::COL_1;
using namespace screen;

// ---- Forms -------------------------------------------------------------------

struct FormCase {
    const char* name;
    const tables::FormDef& (*def)();
    int write, confirm;
};

const tables::FormDef& shortform() { return roster::shortform().form; }
const tables::FormDef& recordform() { return roster::recordform().form; }

TEST(WindowLinks, EveryFormEndsInItsWritePlaceholderAndDeleteConfirmation) {
    // clang-format off
    const std::vector<FormCase> cases = {
        {"CATFORM", &tables::cat_form, 3, 4},     {"SCALEFORM", &tables::scale_form, 3, 4},
        {"NAMEFORM", &tables::name_form, 4, 5},   {"SHORTFORM", &shortform, 8, 9},
        {"RECORDFORM", &recordform, 18, 19},
    };
    // clang-format on
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        const tables::FormFields f = tables::form_fields(c.def());
        EXPECT_EQ(f.write, c.write);
        EXPECT_EQ(f.confirm, c.confirm);
        EXPECT_TRUE(std::holds_alternative<Placeholder>(*field_item(*c.def().window, f.write)));
        EXPECT_TRUE(std::holds_alternative<Pause>(*field_item(*c.def().window, f.confirm)));
    }
}

TEST(WindowLinks, TheRecordFormsFindTheirLookupFieldsByTheRosterFieldTheyEdit) {
    const roster::RecordFormFields s = roster::record_form_fields(roster::shortform());
    EXPECT_EQ(s.category, 2);
    EXPECT_EQ(s.scale, 3);
    EXPECT_EQ(s.road, 6);
    EXPECT_EQ(s.prototype_road, 0);  // the STANDARD form has no prototype
    const roster::RecordFormFields r = roster::record_form_fields(roster::recordform());
    EXPECT_EQ(r.category, 2);
    EXPECT_EQ(r.scale, 3);
    EXPECT_EQ(r.road, 4);
    EXPECT_EQ(r.prototype_road, 15);
}

const Window& form_window(std::vector<Item> fields) {
    static std::vector<std::unique_ptr<Window>> kept;
    std::vector<Item> items = {Display{.row = 1, .col = 1, .id = tables::FORM_MESSAGE_LINE, .format = string_of(30)}};
    items.insert(items.end(), fields.begin(), fields.end());
    kept.push_back(std::make_unique<Window>(Window{.height = 10, .width = 40, .items = std::move(items)}));
    return *kept.back();
}

TEST(WindowLinks, AFormWindowWithoutItsLinkedFieldsIsRefused) {
    const Entry category{.row = 2, .col = 2, .var = ROS.CATEGORY};
    const Entry scale{.row = 3, .col = 2, .var = ROS.MODSCALE};
    const Entry road{.row = 4, .col = 2, .var = ROS.MODROAD};
    const auto form = [](const Window& w) {
        return tables::FormDef{
            .window = &w, .file = &records::ROSTER, .file_label = "ROSTER", .message = tables::FORM_MESSAGE_LINE};
    };
    const auto record_form = [&](const Window& w) { return roster::RecordFormDef{.form = form(w)}; };

    const Window& sound = form_window({Placeholder{}, category, scale, road, Placeholder{}, Pause{}});
    EXPECT_NO_THROW(tables::form_fields(form(sound)));
    EXPECT_NO_THROW(roster::record_form_fields(record_form(sound)));

    // The write placeholder and the delete confirmation must end the window.
    EXPECT_THROW(tables::form_fields(form(form_window({Placeholder{}, category, Placeholder{}}))), std::logic_error);
    EXPECT_THROW(tables::form_fields(form(form_window({Placeholder{}, category, Pause{}, Placeholder{}}))),
                 std::logic_error);
    EXPECT_THROW(tables::form_fields(form(form_window({Placeholder{}, Placeholder{}, Pause{}}))), std::logic_error);
    // The message line must be there.
    const Window no_message{.items = {Placeholder{}, category, Placeholder{}, Pause{}}};
    EXPECT_THROW(tables::form_fields(form(no_message)), std::logic_error);
    // A record form without the railroad marks (here: the prototype's in
    // their place) has nothing to read them from.
    const Entry prototype_road{.row = 4, .col = 2, .var = ROS.PROROAD};
    EXPECT_THROW(roster::record_form_fields(record_form(
                     form_window({Placeholder{}, category, scale, prototype_road, Placeholder{}, Pause{}}))),
                 std::logic_error);
}

// ---- Tables ------------------------------------------------------------------

struct TableCase {
    const char* name;
    const tables::TableDef& (*def)();
};

template <const roster::RosterTableDef& (*F)()>
const tables::TableDef& roster_table() {
    return F().table;
}

std::vector<TableCase> every_table() {
    return {
        {"CATTABLE", &tables::cat_table},
        {"SCALETABLE", &tables::scale_table},
        {"NAMETABLE", &tables::name_table},
        {"MODROADTABLE", &roster_table<roster::modroad_table>},
        {"PROROADTABLE", &roster_table<roster::proroad_table>},
        {"STANDARDNAME", &roster_table<roster::standardname_table>},
        {"STANDARDCAT", &roster_table<roster::standardcat_table>},
        {"MODELSCALE", &roster_table<roster::modelscale_table>},
        {"MODMFGRTABLE", &roster_table<roster::modmfgr_table>},
        {"MODCATTABLE", &roster_table<roster::modcat_table>},
        {"PROCATTABLE", &roster_table<roster::procat_table>},
    };
}

TEST(WindowLinks, EveryTableKeepsItsBrowseKeyAndShowsEachColumnFromItsEntry) {
    for (const TableCase& c : every_table()) {
        SCOPED_TRACE(c.name);
        const tables::TableDef& def = c.def();
        const tables::TableEntry entry = tables::table_entry(def);
        // The key's fields come first, in key order, and are put back to
        // position on a row; the rest are shown only.
        const std::vector<const records::FieldDef*> key = records::key_fields(def.key);
        ASSERT_GE(entry.fields.size(), key.size());
        for (std::size_t i = 0; i < entry.fields.size(); ++i) {
            EXPECT_EQ(entry.fields[i].key, i < key.size());
            if (i < key.size()) {
                EXPECT_TRUE(same_storage(entry.fields[i].var, tables::buffer_var(def.key.file, *key[i])));
            }
        }
        ASSERT_EQ(entry.column_fields.size(), def.columns.size());
        for (std::size_t col = 0; col < def.columns.size(); ++col) {
            EXPECT_TRUE(has_display(*def.window, def.columns[col].id));
            EXPECT_TRUE(same_storage(entry.fields[static_cast<std::size_t>(entry.column_fields[col])].var,
                                     def.columns[col].var));
        }
    }
}

TEST(WindowLinks, TheMODROADTABLEEntryIsItsKeyInKeyOrder) {
    const tables::TableEntry entry = tables::table_entry(roster::modroad_table().table);
    ASSERT_EQ(entry.fields.size(), 4u);  // every column is a key field
    EXPECT_TRUE(same_storage(entry.fields[0].var, ROS.MODROAD));
    EXPECT_TRUE(same_storage(entry.fields[1].var, ROS.MODNUMBER));
    EXPECT_TRUE(same_storage(entry.fields[2].var, ROS.CATEGORY));
    EXPECT_TRUE(same_storage(entry.fields[3].var, ROS.MODSCALE));
    EXPECT_EQ(entry.column_fields, (std::vector<int>{0, 2, 1}));
}

TEST(WindowLinks, ATableColumnTheWindowOrTheFileLacksIsRefused) {
    tables::TableDef def = roster::modroad_table().table;
    def.columns.push_back({.id = DisplayId{99}, .var = ROS.MODMODEL});
    EXPECT_THROW(tables::table_entry(def), std::logic_error);

    def = roster::modroad_table().table;
    def.columns[0].var = records::ROA.RPTMARK;  // railroad marks, but of ROADNAME.DAT
    EXPECT_THROW(tables::table_entry(def), std::logic_error);

    // The page rows must be the window's third and last field.
    const Window no_point{.items = {Placeholder{}, Placeholder{}, Repeat{.items = {Display{.id = COL_1}}}}};
    def = roster::modroad_table().table;
    def.window = &no_point;
    def.columns = {{.id = COL_1, .var = ROS.MODROAD}};
    EXPECT_THROW(tables::table_entry(def), std::logic_error);

    def = roster::modroad_table().table;
    def.columns[1].var = ROS.MODMODEL;  // not in the key: kept beside it
    const tables::TableEntry entry = tables::table_entry(def);
    ASSERT_EQ(entry.fields.size(), 5u);
    EXPECT_FALSE(entry.fields[4].key);
    EXPECT_EQ(entry.column_fields[1], 4);
}

TEST(WindowLinks, EachLocatorTypesIntoItsBrowseKeysFirstField) {
    struct Case {
        const char* name;
        const roster::RosterTableDef& (*def)();
        Var field;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"MODROADTABLE", &roster::modroad_table, ROS.MODROAD},   {"PROROADTABLE", &roster::proroad_table, ROS.PROROAD},
        {"STANDARDNAME", &roster::standardname_table, ROS.MODROAD}, {"STANDARDCAT", &roster::standardcat_table, ROS.CATEGORY},
        {"MODELSCALE", &roster::modelscale_table, ROS.MODSCALE},  {"MODMFGRTABLE", &roster::modmfgr_table, ROS.MODMFGR},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Var field = roster::locator_field(c.def());
        EXPECT_TRUE(same_storage(field, c.field));
        EXPECT_EQ(field.length, c.field.length);  // as many characters as the field holds
    }
    roster::RosterTableDef def = roster::modroad_table();
    def.locator = DisplayId{99};
    EXPECT_THROW(roster::locator_field(def), std::logic_error);
    def = roster::modroad_table();
    def.table.key = records::ROS_AUTONUMBER;  // a number: nothing to type letters into
    EXPECT_THROW(roster::locator_field(def), std::logic_error);
}

// ---- The record layout -----------------------------------------------------------

// Every file stores its record length and key widths and compares them when
// it opens; they are added up from the fields, and must come out as the
// files have always held them.
TEST(WindowLinks, TheKeyWidthsAddedUpFromTheFieldsAreTheStoredOnes) {
    struct Stored {
        records::File file;
        int record_length;
        std::vector<std::pair<std::string, int>> keys;  // name, width
    };
    // clang-format off
    const std::vector<Stored> stored = {
        {records::File::RRCAT, 30, {{"RRCATEGORY", 30}}},
        {records::File::SCALES, 4, {{"MODSCALE", 4}}},
        {records::File::ROADNAME, 46, {{"ROADNAME_KEY", 6}}},
        {records::File::ROSTER, 202, {{"AUTONUMBER", 3}, {"PROCATTYPE", 67}, {"MODCATTYPE", 67}, {"PROROADNAME", 47},
                                      {"MODROADNAME", 47}, {"SCALE", 47}, {"MODELINFO", 54}, {"STANDARD", 63}}},
    };
    // clang-format on
    for (const Stored& s : stored) {
        const records::FileDef& d = records::file_def(s.file);
        SCOPED_TRACE(std::string(d.name));
        EXPECT_EQ(d.record_length, s.record_length);
        ASSERT_EQ(d.keys.size(), s.keys.size());
        for (std::size_t k = 0; k < s.keys.size(); ++k) {
            EXPECT_EQ(d.keys[k].name, s.keys[k].first);
            EXPECT_EQ(d.keys[k].length, s.keys[k].second);
            EXPECT_EQ(d.keys[k].duplicates, s.keys[k].first != "AUTONUMBER");
            EXPECT_TRUE(d.keys[k].upper);
        }
    }
}

}  // namespace
