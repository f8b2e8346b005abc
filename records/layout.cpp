/*
 * Holds the four global record buffers and the constant tables that describe them, and looks files
 * and key fields up in those tables. Field tables are built from member pointers, key tables name
 * fields by number, and the file table ties both to a buffer. Lookups go by position alone, so the
 * entries must keep the order of the File values and of the key numbers in files.h.
 */
#include "records/layout.h"

namespace records {

CatRecord CAT;
ScaRecord SCA;
RoaRecord ROA;
RosRecord ROS;

namespace {

template <typename M>
struct Member;
// Splits a member pointer's type into its record and field types, so that one template argument is
// enough to describe a field.
template <typename R, typename F>
struct Member<F R::*> {
    using Record = R;
    using Field = F;
};

// With the member as template argument, each field gets a function of its own, which FieldDef can
// hold as a plain pointer.
template <auto M>
char* text_of(void* record) {
    using R = typename Member<decltype(M)>::Record;
    return (static_cast<R*>(record)->*M).data();
}

template <auto M>
std::int64_t* units_of(void* record) {
    using R = typename Member<decltype(M)>::Record;
    return &(static_cast<R*>(record)->*M).units;
}

template <auto M>
constexpr FieldDef text(std::string_view name) {
    using F = typename Member<decltype(M)>::Field;
    return {name, FieldKind::Text, static_cast<int>(F::width), 0, &text_of<M>, nullptr};
}

template <auto M>
constexpr FieldDef decimal(std::string_view name) {
    using F = typename Member<decltype(M)>::Field;
    return {name, FieldKind::Decimal, F::int_digits, F::places, nullptr, &units_of<M>};
}

constexpr FieldDef cat_fields[] = {
    text<&CatRecord::CATEGORY>("CATEGORY"),
};
constexpr KeyDef cat_keys[] = {
    key_def(cat_fields, {.name = "RRCATEGORY", .components = {0}}),
};

constexpr FieldDef sca_fields[] = {
    text<&ScaRecord::SCALE>("SCALE"),
};
constexpr KeyDef sca_keys[] = {
    key_def(sca_fields, {.name = "MODSCALE", .components = {0}}),
};

constexpr FieldDef roa_fields[] = {
    text<&RoaRecord::ROADNAMES>("ROADNAMES"),
    text<&RoaRecord::RPTMARK>("RPTMARK"),
};
// Component 1 is RPTMARK, so this key orders the file by reporting mark and not by ROADNAMES.
constexpr KeyDef roa_keys[] = {
    key_def(roa_fields, {.name = "ROADNAME_KEY", .components = {1}}),
};

// Field numbers of the roster, in record order.
// clang-format off
enum Ros {
    // These count from 0 and must match ros_fields entry by entry: a field added to one list alone
    // shifts the later numbers, and keys would then order by the wrong fields.
    PROMFGR, RECORDNUMBER, PROMODEL, PROROAD, PRONUMBER, MODSCALE, MODMFGR, MODMODEL,
    MODROAD, MODNUMBER, MODMATERIAL, MODPAINT, COST, LOCATION, CURRENTVALUE, CATEGORY
};
// clang-format on

constexpr FieldDef ros_fields[] = {
    text<&RosRecord::PROMFGR>("PROMFGR"),
    decimal<&RosRecord::RECORDNUMBER>("RECORDNUMBER"),
    text<&RosRecord::PROMODEL>("PROMODEL"),
    text<&RosRecord::PROROAD>("PROROAD"),
    decimal<&RosRecord::PRONUMBER>("PRONUMBER"),
    text<&RosRecord::MODSCALE>("MODSCALE"),
    text<&RosRecord::MODMFGR>("MODMFGR"),
    text<&RosRecord::MODMODEL>("MODMODEL"),
    text<&RosRecord::MODROAD>("MODROAD"),
    decimal<&RosRecord::MODNUMBER>("MODNUMBER"),
    text<&RosRecord::MODMATERIAL>("MODMATERIAL"),
    text<&RosRecord::MODPAINT>("MODPAINT"),
    decimal<&RosRecord::COST>("COST"),
    text<&RosRecord::LOCATION>("LOCATION"),
    decimal<&RosRecord::CURRENTVALUE>("CURRENTVALUE"),
    text<&RosRecord::CATEGORY>("CATEGORY"),
};
// Kept out of ros_fields, so its 180 characters are not part of the record length, which comes to
// 202, and no key component can name it.
constexpr FieldDef ros_notes = text<&RosRecord::NOTES>("NOTES");

// AUTONUMBER is the one key marked as having no duplicates. PROCATTYPE uses all five components
// allowed and is 30 + 20 + 6 + 7 + 4 = 67 bytes long, its 13-digit number packed into 7.
constexpr KeyDef ros_keys[] = {
    key_def(ros_fields, {.name = "AUTONUMBER", .components = {RECORDNUMBER}, .duplicates = false}),
    key_def(ros_fields, {.name = "PROCATTYPE", .components = {CATEGORY, PROMFGR, PROROAD, PRONUMBER, MODSCALE}}),
    key_def(ros_fields, {.name = "MODCATTYPE", .components = {CATEGORY, MODMFGR, MODROAD, MODNUMBER, MODSCALE}}),
    key_def(ros_fields, {.name = "PROROADNAME", .components = {PROROAD, PRONUMBER, CATEGORY, MODSCALE}}),
    key_def(ros_fields, {.name = "MODROADNAME", .components = {MODROAD, MODNUMBER, CATEGORY, MODSCALE}}),
    key_def(ros_fields, {.name = "SCALE", .components = {MODSCALE, CATEGORY, MODROAD, MODNUMBER}}),
    key_def(ros_fields, {.name = "MODELINFO", .components = {MODMFGR, MODMODEL, MODMATERIAL, MODSCALE}}),
    key_def(ros_fields, {.name = "STANDARD", .components = {MODROAD, CATEGORY, MODMODEL, MODNUMBER}}),
};

const FileDef defs[FILE_COUNT] = {
    {File::RRCAT, "RRCAT.DAT", "CAT", record_length(cat_fields), &CAT, cat_fields, cat_keys, nullptr},
    {File::ROSTER, "ROSTER.DAT", "ROS", record_length(ros_fields), &ROS, ros_fields, ros_keys, &ros_notes},
    {File::SCALES, "SCALES.DAT", "SCA", record_length(sca_fields), &SCA, sca_fields, sca_keys, nullptr},
    {File::ROADNAME, "ROADNAME.DAT", "ROA", record_length(roa_fields), &ROA, roa_fields, roa_keys, nullptr},
};

}  // namespace

const FileDef& file_def(File f) { return defs[static_cast<int>(f)]; }

std::vector<const FieldDef*> key_fields(Key key) {
    const FileDef& d = file_def(key.file);
    const KeyDef& k = d.keys[static_cast<std::size_t>(key.index)];
    // The pointers lead into static tables, so they stay valid after the vector is gone.
    std::vector<const FieldDef*> fields;
    for (int c = 0; c < k.component_count; ++c) fields.push_back(&d.fields[static_cast<std::size_t>(k.components[c])]);
    return fields;
}

}  // namespace records
