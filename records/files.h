// The four record files of CARLEDGER, their global record buffers and keys.
//
// Every procedure reads and writes records through these buffers: a read
// fills the file's buffer (and, for the roster, its notes), a write takes
// the buffer as it stands. Keys are named as FILE_KEYNAME constants.
#pragma once

#include <cstddef>
#include <string_view>

#include "records/fields.h"

namespace records {

enum class File { RRCAT, ROSTER, SCALES, ROADNAME };
inline constexpr int FILE_COUNT = 4;

// RRCAT.DAT, equipment category-types.
struct CatRecord {
    Text<30> CATEGORY;
};

// SCALES.DAT, model scales.
struct ScaRecord {
    Text<4> SCALE;
};

// ROADNAME.DAT, railroad names and reporting marks.
struct RoaRecord {
    Text<40> ROADNAMES;
    Text<6> RPTMARK;
};

// ROSTER.DAT, the equipment roster; NOTES is the record's notes memo.
struct RosRecord {
    Text<20> PROMFGR;
    Decimal<5, 0> RECORDNUMBER;
    Text<20> PROMODEL;
    Text<6> PROROAD;
    Decimal<13, 0> PRONUMBER;
    Text<4> MODSCALE;
    Text<20> MODMFGR;
    Text<20> MODMODEL;
    Text<6> MODROAD;
    Decimal<13, 0> MODNUMBER;
    Text<10> MODMATERIAL;
    Text<20> MODPAINT;
    Decimal<5, 2> COST;
    Text<20> LOCATION;
    Decimal<7, 2> CURRENTVALUE;
    Text<30> CATEGORY;
    Text<180> NOTES;
};

extern CatRecord CAT;
extern ScaRecord SCA;
extern RoaRecord ROA;
extern RosRecord ROS;

// A key: which file it orders and its number among that file's keys.
struct Key {
    File file;
    int index;
    friend bool operator==(const Key&, const Key&) = default;
};

inline constexpr Key CAT_RRCATEGORY{File::RRCAT, 0};
inline constexpr Key SCA_MODSCALE{File::SCALES, 0};
inline constexpr Key ROA_ROADNAME_KEY{File::ROADNAME, 0};
inline constexpr Key ROS_AUTONUMBER{File::ROSTER, 0};
inline constexpr Key ROS_PROCATTYPE{File::ROSTER, 1};
inline constexpr Key ROS_MODCATTYPE{File::ROSTER, 2};
inline constexpr Key ROS_PROROADNAME{File::ROSTER, 3};
inline constexpr Key ROS_MODROADNAME{File::ROSTER, 4};
inline constexpr Key ROS_SCALE{File::ROSTER, 5};
inline constexpr Key ROS_MODELINFO{File::ROSTER, 6};
inline constexpr Key ROS_STANDARD{File::ROSTER, 7};

}  // namespace records
