#include "records/layout.h"

namespace records {

CatRecord CAT;
ScaRecord SCA;
RoaRecord ROA;
RosRecord ROS;

namespace {

template <typename M> struct Member;
template <typename R, typename F> struct Member<F R::*> {
    using Record = R;
    using Field = F;
};

template <auto M> char* text_of(void* record) {
    using R = typename Member<decltype(M)>::Record;
    return (static_cast<R*>(record)->*M).data();
}

template <auto M> std::int64_t* units_of(void* record) {
    using R = typename Member<decltype(M)>::Record;
    return &(static_cast<R*>(record)->*M).units;
}

template <auto M> constexpr FieldDef text(std::string_view name) {
    using F = typename Member<decltype(M)>::Field;
    return {name, FieldKind::Text, static_cast<int>(F::width), 0, &text_of<M>, nullptr};
}

template <auto M> constexpr FieldDef decimal(std::string_view name) {
    using F = typename Member<decltype(M)>::Field;
    return {name, FieldKind::Decimal, F::int_digits, F::places, nullptr, &units_of<M>};
}

const FieldDef cat_fields[] = {
    text<&CatRecord::CATEGORY>("CATEGORY"),
};
const KeyDef cat_keys[] = {
    {"RRCATEGORY", {0}, 1, true, true, 30},
};

const FieldDef sca_fields[] = {
    text<&ScaRecord::SCALE>("SCALE"),
};
const KeyDef sca_keys[] = {
    {"MODSCALE", {0}, 1, true, true, 4},
};

const FieldDef roa_fields[] = {
    text<&RoaRecord::ROADNAMES>("ROADNAMES"),
    text<&RoaRecord::RPTMARK>("RPTMARK"),
};
const KeyDef roa_keys[] = {
    {"ROADNAME_KEY", {1}, 1, true, true, 6},
};

// Field numbers of the roster, in record order.
enum Ros {
    PROMFGR, RECORDNUMBER, PROMODEL, PROROAD, PRONUMBER, MODSCALE, MODMFGR, MODMODEL,
    MODROAD, MODNUMBER, MODMATERIAL, MODPAINT, COST, LOCATION, CURRENTVALUE, CATEGORY
};

const FieldDef ros_fields[] = {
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
const FieldDef ros_notes = text<&RosRecord::NOTES>("NOTES");

const KeyDef ros_keys[] = {
    {"AUTONUMBER", {RECORDNUMBER}, 1, false, true, 3},
    {"PROCATTYPE", {CATEGORY, PROMFGR, PROROAD, PRONUMBER, MODSCALE}, 5, true, true, 67},
    {"MODCATTYPE", {CATEGORY, MODMFGR, MODROAD, MODNUMBER, MODSCALE}, 5, true, true, 67},
    {"PROROADNAME", {PROROAD, PRONUMBER, CATEGORY, MODSCALE}, 4, true, true, 47},
    {"MODROADNAME", {MODROAD, MODNUMBER, CATEGORY, MODSCALE}, 4, true, true, 47},
    {"SCALE", {MODSCALE, CATEGORY, MODROAD, MODNUMBER}, 4, true, true, 47},
    {"MODELINFO", {MODMFGR, MODMODEL, MODMATERIAL, MODSCALE}, 4, true, true, 54},
    {"STANDARD", {MODROAD, CATEGORY, MODMODEL, MODNUMBER}, 4, true, true, 63},
};

const FileDef defs[FILE_COUNT] = {
    {File::RRCAT, "RRCAT.DAT", "CAT", 30, &CAT, cat_fields, cat_keys, nullptr},
    {File::ROSTER, "ROSTER.DAT", "ROS", 202, &ROS, ros_fields, ros_keys, &ros_notes},
    {File::SCALES, "SCALES.DAT", "SCA", 4, &SCA, sca_fields, sca_keys, nullptr},
    {File::ROADNAME, "ROADNAME.DAT", "ROA", 46, &ROA, roa_fields, roa_keys, nullptr},
};

}  // namespace

const FileDef& file_def(File f) { return defs[static_cast<int>(f)]; }

}  // namespace records
