/*
 * Builds, for each of the four record files, the list of columns that CSV code works with. Each
 * column starts from a field definition in the record layout and then takes on what the rule table
 * says about upper case, required entry, digits, money and lookups. The lists are made together on
 * the first request and shared afterwards, so callers get a reference to the same constant data. A
 * separate function turns a typed file name into the file whose columns are wanted.
 */
#include "csv/columns.h"

#include <array>

#include "values/ascii.h"

namespace csv {

namespace {

using records::File;

// What the entry forms ask of each field; fields not named here are
// plain texts and numbers of their own width.
struct Rule {
    // File and field together form the key, because a name can occur in two files: CATEGORY is
    // required in RRCAT but a lookup in ROSTER.
    File file;
    std::string_view field;
    bool upper = false;
    bool required = false;
    int whole_digits = 0;  // 0: as many as the field holds
    bool money = false;
    std::optional<Lookup> lookup = std::nullopt;
};

// clang-format off
const Rule RULES[] = {
    {.file = File::RRCAT, .field = "CATEGORY", .upper = true, .required = true},
    {.file = File::SCALES, .field = "SCALE", .upper = true, .required = true},
    {.file = File::ROADNAME, .field = "ROADNAMES", .upper = true, .required = true},
    {.file = File::ROADNAME, .field = "RPTMARK", .upper = true, .required = true},
    {.file = File::ROSTER, .field = "PROMFGR", .upper = true},
    {.file = File::ROSTER, .field = "RECORDNUMBER"},
    {.file = File::ROSTER, .field = "PROMODEL", .upper = true},
    {.file = File::ROSTER, .field = "PROROAD", .upper = true},
    {.file = File::ROSTER, .field = "PRONUMBER", .whole_digits = 12},
    {.file = File::ROSTER, .field = "MODSCALE", .upper = true,
     .lookup = Lookup{File::SCALES, "SCALE", "scale"}},
    {.file = File::ROSTER, .field = "MODMFGR", .upper = true, .required = true},
    {.file = File::ROSTER, .field = "MODMODEL", .upper = true, .required = true},
    {.file = File::ROSTER, .field = "MODROAD", .upper = true,
     .lookup = Lookup{File::ROADNAME, "RPTMARK", "railroad"}},
    {.file = File::ROSTER, .field = "MODNUMBER", .required = true, .whole_digits = 12},
    {.file = File::ROSTER, .field = "MODMATERIAL", .upper = true},
    {.file = File::ROSTER, .field = "MODPAINT", .upper = true},
    {.file = File::ROSTER, .field = "COST", .whole_digits = 5, .money = true},
    {.file = File::ROSTER, .field = "LOCATION", .upper = true},
    {.file = File::ROSTER, .field = "CURRENTVALUE", .whole_digits = 6, .money = true},
    {.file = File::ROSTER, .field = "CATEGORY", .upper = true,
     .lookup = Lookup{File::RRCAT, "CATEGORY", "category-type"}},
};
// clang-format on

// The roster's columns in the order of the fields on the DELUXE record
// form (RECORDFORM): the record number, the model information, the
// prototype information, the notes. The lookup files keep record order.
constexpr std::string_view ROSTER_ORDER[] = {
    "RECORDNUMBER", "CATEGORY",    "MODSCALE", "MODROAD",   "MODNUMBER", "MODMFGR",
    "MODMODEL",     "MODMATERIAL", "MODPAINT", "COST",      "LOCATION",  "CURRENTVALUE",
    "PROMFGR",      "PROMODEL",    "PROROAD",  "PRONUMBER", "NOTES",
};

// Returns null when a field has no rule; the first match wins, so a second row for the same pair
// would have no effect.
const Rule* rule_for(File f, std::string_view field) {
    for (const Rule& r : RULES)
        if (r.file == f && r.field == field) return &r;
    return nullptr;
}

// The column keeps a pointer to the field definition, so the definition must outlive it.
Column column_for(File f, const records::FieldDef& field) {
    Column c{.name = field.name, .field = &field, .lookup = std::nullopt};
    c.record_number = f == File::ROSTER && field.name == "RECORDNUMBER";
    c.whole_digits = field.width;
    if (const Rule* r = rule_for(f, field.name)) {
        c.upper = r->upper;
        c.required = r->required;
        // Zero keeps the field's width set above; COST, with 5 in its rule, gets 5 whatever its
        // width.
        if (r->whole_digits) c.whole_digits = r->whole_digits;
        c.money = r->money;
        c.lookup = r->lookup;
    }
    return c;
}

std::vector<Column> make_columns(File f) {
    const records::FileDef& def = records::file_def(f);
    std::vector<Column> cols;
    for (const records::FieldDef& field : def.fields) cols.push_back(column_for(f, field));
    // Notes are held apart from the ordinary fields and bypass the rules, so a rule naming them
    // would do nothing.
    if (def.notes)
        cols.push_back(Column{.name = def.notes->name, .field = def.notes, .notes = true, .lookup = std::nullopt});
    if (f != File::ROSTER) return cols;
    std::vector<Column> ordered;
    // The outer loop sets the order. A roster field absent from ROSTER_ORDER gets no column, so a
    // new field must be added there too.
    for (std::string_view name : ROSTER_ORDER)
        for (const Column& c : cols)
            if (c.name == name) ordered.push_back(c);
    return ordered;
}

}  // namespace

const std::vector<Column>& columns_of(File f) {
    // Entries must stand in the order of the File values, since the value is the index below.
    static const std::array<std::vector<Column>, records::FILE_COUNT> all = {
        make_columns(File::RRCAT), make_columns(File::ROSTER), make_columns(File::SCALES),
        make_columns(File::ROADNAME)};
    return all[static_cast<int>(f)];
}

std::optional<File> file_named(std::string_view name) {
    for (File f : {File::ROSTER, File::RRCAT, File::SCALES, File::ROADNAME}) {
        std::string_view stem = records::file_def(f).name;
        stem = stem.substr(0, stem.find('.'));
        // Equal lengths keep stem[i] in range and rule out prefixes: ROST does not match ROSTER.
        if (stem.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            // Only the typed name is raised to upper case, so "roster" matches a stem of ROSTER,
            // but a lower-case stem would never match.
            same = values::to_upper(name[i]) == stem[i];
        }
        if (same) return f;
    }
    return std::nullopt;
}

}  // namespace csv
