/*
 * Creates the record files, keeps a Model beside them and compares the two. make_files() writes
 * through the record service and notes in the Model what it wrote, FormWatch follows the forms
 * through the trace hooks, and check_files() reads everything back. Between runs, other functions
 * edit or damage the files through plain SQLite, past the service. The record buffers such as ROS
 * and the error code are shared with the program, so a value needed later has to be copied before
 * the next record is read or cleared.
 */
#include "record_files.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "kit/request.h"
#include "records/connection.h"
#include "records/error_state.h"
#include "records/file_checks.h"
#include "records/files.h"
#include "records/layout.h"
#include "records/record_file.h"
#include "records/sql_text.h"

namespace fuzz {

namespace {

using records::ROS;

constexpr std::string_view CATEGORIES[] = {"BOXCAR",  "TANK CAR", "HOPPER", "CABOOSE", "LOCOMOTIVE - DIESEL",
                                           "FLATCAR", "REEFER"};
constexpr std::string_view SCALES[] = {"HO", "N", "O", "S", "G"};
// Roster records refer to a railroad by its mark; the name goes into the railroad file alone.
struct Road {
    std::string_view name, mark;
};
// clang-format off
constexpr Road ROADS[] = {{"UNION PACIFIC", "UP"},      {"SANTA FE", "ATSF"},
                          {"BURLINGTON NORTHERN", "BN"}, {"PENNSYLVANIA", "PRR"},
                          {"RIO \x1b[2J GRANDE\x07", "DRGW"}, {"CH\x82MIN DE FER", "CF"}};
// clang-format on
constexpr std::string_view MAKERS[] = {"ATHEARN", "KADEE", "BACHMANN", "WALTHERS", "ATLAS"};
constexpr std::string_view MODELS[] = {"40FT BOX", "GP9", "SD40-2", "WOOD CABOOSE", "3-BAY HOPPER"};

// Gives 0 to n - 1. n must be above 0, since it is the divisor.
int roll(std::mt19937_64& rng, int n) { return static_cast<int>(rng() % static_cast<std::uint64_t>(n)); }

template <typename T, std::size_t N>
const T& one_of(std::mt19937_64& rng, const T (&from)[N]) {
    return from[roll(rng, static_cast<int>(N))];
}

// Judges the latest record operation by the error code it left, so it has to be called before
// another operation replaces that code. A failure adds a line to problems; whether to go on is
// left to the caller.
bool ok(std::vector<std::string>& problems, const std::string& what) {
    if (records::error_code() == 0) return true;
    problems.push_back(what + ": " + std::to_string(records::error_code()) + " " + records::error_text());
    return false;
}

}  // namespace

// Two records count as equal when these texts are equal, so a field left out here would not be
// compared by check_files().
std::string roster_image(const records::RosRecord& r) {
    std::string s;
    // Trailing blanks and NULs are dropped, so padding makes no difference: "GP9" and "GP9"
    // followed by blanks both give "GP9|".
    auto add = [&s](std::string_view v) {
        while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
        (s += v) += '|';
    };
    // Numbers appear as their raw units, with no decimal point put in.
    auto num = [&s](std::int64_t v) { (s += std::to_string(v)) += '|'; };
    add(r.PROMFGR.view());
    num(r.RECORDNUMBER.units);
    add(r.PROMODEL.view());
    add(r.PROROAD.view());
    num(r.PRONUMBER.units);
    add(r.MODSCALE.view());
    add(r.MODMFGR.view());
    add(r.MODMODEL.view());
    add(r.MODROAD.view());
    num(r.MODNUMBER.units);
    add(r.MODMATERIAL.view());
    add(r.MODPAINT.view());
    num(r.COST.units);
    add(r.LOCATION.view());
    num(r.CURRENTVALUE.units);
    add(r.CATEGORY.view());
    add(r.NOTES.view());
    return s;
}

std::vector<std::string> make_files(std::mt19937_64& rng, Model& model) {
    std::vector<std::string> words, problems;
    records::RRCAT().create();
    records::SCALES().create();
    records::ROADNAME().create();
    records::ROSTER().create();
    // The first entries of each table are used: 3 to 7 categories here, 2 to 5 scales and 3 to 6
    // railroads below. The upper limits are the sizes of the tables, so a table that loses an
    // entry needs a smaller roll.
    const int categories = 3 + roll(rng, 5);
    for (int i = 0; i < categories; ++i) {
        records::RRCAT().clear();
        records::CAT.CATEGORY = CATEGORIES[i];
        records::RRCAT().add();
        // The model counts a record only once its write has succeeded. Index 0 is categories, 1
        // scales and 2 railroads, here and in the functions below.
        if (ok(problems, "seed category")) ++model.lookups[0];
        words.emplace_back(CATEGORIES[i]);
    }
    const int scales = 2 + roll(rng, 4);
    for (int i = 0; i < scales; ++i) {
        records::SCALES().clear();
        records::SCA.SCALE = SCALES[i];
        records::SCALES().add();
        if (ok(problems, "seed scale")) ++model.lookups[1];
        words.emplace_back(SCALES[i]);
    }
    const int roads = 3 + roll(rng, 4);
    for (int i = 0; i < roads; ++i) {
        records::ROADNAME().clear();
        records::ROA.ROADNAMES = ROADS[i].name;
        records::ROA.RPTMARK = ROADS[i].mark;
        records::ROADNAME().add();
        if (ok(problems, "seed railroad")) ++model.lookups[2];
        words.emplace_back(ROADS[i].mark);
    }
    // Mostly a few pages; now and then many, or a last record number near
    // the highest the field holds.
    const int cars = roll(rng, 4) == 0 ? 100 + roll(rng, 200) : 12 + roll(rng, 36);
    // Drawn once for the roster. Numbers run from 1 to cars, but the last may jump to between
    // 99990 and 99999, which leaves a long gap before it and little or no room above it.
    const bool near_the_top = roll(rng, 5) == 0;
    for (int i = 1; i <= cars; ++i) {
        records::ROSTER().clear();
        ROS.RECORDNUMBER.units = near_the_top && i == cars ? 99990 + roll(rng, 10) : i;
        // The limits are the counts drawn above, not the table sizes, so that the category, scale
        // and railroads of a record are among those put into the lookup files.
        ROS.CATEGORY = CATEGORIES[roll(rng, categories)];
        ROS.MODSCALE = SCALES[roll(rng, scales)];
        ROS.MODMFGR = one_of(rng, MAKERS);
        ROS.MODMODEL = one_of(rng, MODELS);
        ROS.MODROAD = ROADS[roll(rng, roads)].mark;
        ROS.MODNUMBER.units = roll(rng, 4) == 0 ? 0 : 1 + roll(rng, 99999);
        ROS.PROMFGR = one_of(rng, MAKERS);
        ROS.PROMODEL = one_of(rng, MODELS);
        ROS.PROROAD = ROADS[roll(rng, roads)].mark;
        ROS.PRONUMBER.units = roll(rng, 9999);
        ROS.COST.units = roll(rng, 9999999);
        ROS.CURRENTVALUE.units = roll(rng, 99999999);
        if (roll(rng, 3) == 0) ROS.NOTES = "BOUGHT AT THE SHOW, NEEDS KADEE COUPLERS\x01 AND WEIGHT";
        records::ROSTER().add();
        if (ok(problems, "seed roster record")) model.roster[ROS.RECORDNUMBER.units] = ROS;
    }
    for (const std::string& p : problems) std::fprintf(stderr, "making the record files: %s\n", p.c_str());
    // Files that differ from the model from the outset would make every later check meaningless,
    // so the process ends here with status 1.
    if (!problems.empty()) std::exit(1);
    words.emplace_back("ATHEARN");
    words.emplace_back("12345");
    records::close_all();
    return words;
}

// Notes the request and the record number on the way in, because by the time after() runs REQUEST
// holds the form's answer and ROS may hold another number. The list works as a stack, so a form
// opened from within another gets its own entry back.
void FormWatch::before(Proc p) {
    if (p == Proc::SHORTFORM || p == Proc::RECORDFORM || p == Proc::CATFORM || p == Proc::SCALEFORM ||
        p == Proc::NAMEFORM)
        calls_.push_back({REQUEST, ROS.RECORDNUMBER.units});
}

// Has to let through the same five forms as before(), or the entries taken off would belong to
// other calls.
void FormWatch::after(Proc p) {
    int lookup = -1;
    switch (p) {
    case Proc::SHORTFORM:
    case Proc::RECORDFORM: break;
    case Proc::CATFORM: lookup = 0; break;
    case Proc::SCALEFORM: lookup = 1; break;
    case Proc::NAMEFORM: lookup = 2; break;
    default: return;
    }
    const Call call = calls_.back();
    calls_.pop_back();
    // Any other answer means that nothing was carried out. The entry is already off the stack by
    // then, so an abandoned form leaves none behind.
    if (REQUEST != kit::DONE) return;
    // A change leaves the number of lookup records as it was, hence 0.
    const long change = call.request == kit::ADD ? 1 : call.request == kit::REMOVE ? -1 : 0;
    if (call.request == kit::ADD) ++model_.adds;
    if (call.request == kit::CHANGE) ++model_.changes;
    if (call.request == kit::REMOVE) ++model_.deletes;
    if (lookup >= 0) {
        model_.lookups[lookup] += change;
        return;
    }
    // The old number goes first, in case the form changed it: if record 12 becomes 15, entry 12 is
    // erased and 15 is stored. A deletion stops after the erasing, and an addition only stores.
    if (call.request == kit::CHANGE || call.request == kit::REMOVE) model_.roster.erase(call.number);
    if (call.request == kit::ADD || call.request == kit::CHANGE) model_.roster[ROS.RECORDNUMBER.units] = ROS;
}

// Works in two passes: each file by itself through a read-only connection, then the roster record
// by record through the service. Problems are collected rather than stopping at the first, and an
// empty result means that none was found.
std::vector<std::string> check_files(const Model& model, bool keys_damaged) {
    std::vector<std::string> problems;
    const records::File files[] = {records::File::RRCAT, records::File::SCALES, records::File::ROADNAME,
                                   records::File::ROSTER};
    for (records::File f : files) {
        const records::FileDef& def = records::file_def(f);
        const std::string name(def.name);
        records::Connection c;
        if (sqlite3_open_v2(name.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            problems.push_back(name + ": cannot be opened");
            // SQLite usually gives out a handle even when opening fails, and it has to be closed
            // as well.
            sqlite3_close(c.db);
            continue;
        }
        // SQLite keeps such functions per connection, so each newly opened one needs its own
        // registration.
        records::register_key_function(c.db, def);
        sqlite3_stmt* s = nullptr;
        std::string integrity;
        // A sound file gives the single row "ok", which becomes "ok " here. If the statement
        // cannot be prepared the text stays empty, and that is reported too.
        if (sqlite3_prepare_v2(c.db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW)
                integrity += reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) + std::string(" ");
        sqlite3_finalize(s);
        if (integrity != "ok ") problems.push_back(name + ": integrity check says " + integrity);
        // Damage made on purpose excuses this one code; any other is reported even then.
        if (int code = records::verify_keys(c, def))
            if (!(keys_damaged && code == records::INVALID_KEY_FILE))
                problems.push_back(name + ": key check " + std::to_string(code));
        // Starts at -1, which no expected count can equal, so a count that was not filled in shows
        // up as a difference.
        std::int64_t count = -1;
        c.read_integer("SELECT count(*) FROM records", records::Area::Records, count);
        const long expected = f == records::File::ROSTER ? static_cast<long>(model.roster.size())
                                                         : model.lookups[f == records::File::RRCAT    ? 0
                                                                         : f == records::File::SCALES ? 1
                                                                                                      : 2];
        if (count != expected)
            problems.push_back(name + ": " + std::to_string(count) + " records where the forms left " +
                               std::to_string(expected));
        sqlite3_close(c.db);
    }

    // The roster, record by record, through the record service.
    records::RecordFile& roster = records::ROSTER();
    roster.open();
    if (keys_damaged && records::error_code() == records::INVALID_KEY_FILE) {
        roster.build_keys();  // as the start-up does
    }
    // Judges the rebuilding if there was one, otherwise the opening.
    if (!ok(problems, "ROSTER.DAT opening")) return problems;
    std::map<std::int64_t, records::RosRecord> found;
    roster.set(records::ROS_AUTONUMBER);
    while (!roster.eof()) {
        roster.next();
        // What was found so far is only part of the roster, so comparing it would report the
        // unread records as lost.
        if (keys_damaged && records::error_code() == records::INVALID_KEY_FILE) {
            roster.close();
            return problems;  // met the damage: the next start mends it
        }
        // The comparison below still runs after this, so records not reached are listed as lost
        // besides the reading error.
        if (!ok(problems, "ROSTER.DAT reading")) break;
        // Two records with the same number would share one entry here; the count taken above is
        // what gives them away.
        found[ROS.RECORDNUMBER.units] = ROS;
    }
    roster.close();
    for (const auto& [number, record] : model.roster) {
        const std::string image = roster_image(record);
        auto it = found.find(number);
        if (it == found.end())
            problems.push_back("record " + std::to_string(number) + " lost: " + image);
        else if (roster_image(it->second) != image)
            problems.push_back("record " + std::to_string(number) + " is " + roster_image(it->second) +
                               " where the form wrote " + image);
    }
    // The other direction: records in the file that the model does not know.
    for (const auto& [number, record] : found)
        if (!model.roster.count(number))
            problems.push_back("record " + std::to_string(number) + " appeared: " + roster_image(record));
    return problems;
}

std::string other_tool_edit(std::mt19937_64& rng, Model& model, std::vector<std::string>& problems) {
    std::string file = "ROSTER.DAT", sql, what;
    const int kind = roll(rng, 5);
    // The map is ordered, so its last entry has the highest number. With 40 as the highest, an
    // insertion takes 41, 42 or 43.
    std::int64_t number = model.roster.empty() ? 0 : model.roster.rbegin()->first;
    // An empty roster leads here whatever was drawn, since changing or deleting needs a record to
    // choose.
    if (kind == 0 || model.roster.empty()) {
        // A record with the fields it names; the others blank or 0.
        number = number + 1 + roll(rng, 3);
        // No number is left above the highest. Nothing has been touched yet, so the empty text
        // comes back without a problem being added.
        if (number > 99999) return "";
        const std::string_view category = one_of(rng, CATEGORIES);
        // The category goes into the SQL as it stands, so an entry of CATEGORIES must not contain
        // a single quote.
        sql = "INSERT INTO records (RECORDNUMBER, CATEGORY, MODSCALE, MODROAD) VALUES (" + std::to_string(number) +
              ", '" + std::string(category) + "', 'HO', 'UP')";
        // Borrows the shared roster buffer to build the model's copy. Clearing it first keeps
        // fields of an earlier record out of that copy.
        records::ROSTER().clear();
        ROS.RECORDNUMBER.units = number;
        ROS.CATEGORY = category;
        ROS.MODSCALE = "HO";
        ROS.MODROAD = "UP";
        model.roster[number] = ROS;
        what = "inserted roster record " + std::to_string(number);
    } else if (kind == 1) {
        auto it = model.roster.begin();
        std::advance(it, roll(rng, static_cast<int>(model.roster.size())));
        sql = "UPDATE records SET MODROAD = 'BN' WHERE RECORDNUMBER = " + std::to_string(it->first);
        it->second.MODROAD = "BN";
        what = "changed the railroad of record " + std::to_string(it->first);
    } else if (kind == 2) {
        auto it = model.roster.begin();
        std::advance(it, roll(rng, static_cast<int>(model.roster.size())));
        // The order matters: a note is found by its position no longer being among the records, so
        // the record has to go first.
        sql = "DELETE FROM records WHERE RECORDNUMBER = " + std::to_string(it->first) +
              "; DELETE FROM notes WHERE position NOT IN (SELECT position FROM records)";
        what = "deleted record " + std::to_string(it->first);
        model.roster.erase(it);
    } else if (kind == 3) {
        // Only the index goes; the records stay as they are, so the model does not change.
        sql = "DROP INDEX STANDARD";
        what = "dropped the key STANDARD";
    } else {
        file = "RRCAT.DAT";
        const std::string name = "CAT " + std::to_string(rng() % 100000);
        sql = "INSERT INTO records (CATEGORY) VALUES ('" + name + "')";
        ++model.lookups[0];
        what = "inserted category-type " + name;
    }
    sqlite3* db = nullptr;
    char* error = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // If opening failed, no statement ran and error is still null, so the text comes from the
        // connection instead. Freeing a null pointer below does nothing.
        problems.push_back("another tool's edit failed: " + sql + ": " + (error ? error : sqlite3_errmsg(db)));
        what.clear();
    }
    sqlite3_free(error);
    sqlite3_close(db);
    return what;
}

namespace {

// Runs the SQL on a connection of its own. Switching the triggers off holds for that connection
// alone and is not stored in the file, so later connections have them again.
bool exec(const char* file, const std::string& sql, bool triggers, std::vector<std::string>& problems) {
    sqlite3* db = nullptr;
    char* error = nullptr;
    bool done = sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (done && !triggers) sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    done = done && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!done) problems.push_back(std::string(file) + ": " + sql + ": " + (error ? error : sqlite3_errmsg(db)));
    sqlite3_free(error);
    sqlite3_close(db);
    return done;
}

}  // namespace

std::string damage_key(std::mt19937_64& rng, std::vector<std::string>& problems) {
    // Picks one of the first eight positions. NOT INDEXED makes SQLite read the table itself
    // rather than go through an index. With fewer records than the offset the result is null, and
    // an UPDATE that compares with it matches no row.
    const std::string some = "(SELECT position FROM records NOT INDEXED ORDER BY position LIMIT 1 OFFSET " +
                             std::to_string(roll(rng, 8)) + ")";
    const std::string other = "(SELECT position FROM records NOT INDEXED ORDER BY position DESC LIMIT 1)";
    const std::string edits[] = {
        "UPDATE records SET position_copy = " + other + " WHERE position = " + some,
        "UPDATE records SET key_STANDARD = x'00' WHERE position = " + some,
        "UPDATE records SET key_MODCATTYPE = key_MODROADNAME WHERE position % 5 = 0",
        "UPDATE records SET key_AUTONUMBER = x'FFFFFF' WHERE position = " + some,
        "UPDATE records SET key_MODROADNAME = key_PROROADNAME, key_SCALE = x'' WHERE position % 3 = 1",
    };
    const std::string& edit = edits[roll(rng, static_cast<int>(std::size(edits)))];
    // The triggers are off so that they cannot react to the columns written here. The SQL comes
    // back as the description of the damage, or "" with the reason in problems.
    return exec("ROSTER.DAT", edit, false, problems) ? edit : "";
}

void reload_model(Model& model) {
    const records::File lookups[] = {records::File::RRCAT, records::File::SCALES, records::File::ROADNAME};
    for (int i = 0; i < 3; ++i) {
        const std::string name(records::file_def(lookups[i]).name);
        records::Connection c;
        sqlite3_open_v2(name.c_str(), &c.db, SQLITE_OPEN_READONLY, nullptr);
        // Stays 0 if the file cannot be read, which leaves the model with no records of that kind.
        std::int64_t count = 0;
        c.read_integer("SELECT count(*) FROM records", records::Area::Records, count);
        model.lookups[i] = static_cast<long>(count);
        sqlite3_close(c.db);
    }
    model.roster.clear();
    records::RecordFile& roster = records::ROSTER();
    roster.open();
    // Damaged keys are rebuilt first, because the reading below goes by one of them.
    if (records::error_code() == records::INVALID_KEY_FILE) roster.build_keys();
    roster.set(records::ROS_AUTONUMBER);
    // Stops at the first error, so the model then holds just the records read before it. The
    // totals of adds, changes and deletes are left alone.
    while (records::error_code() == 0 && !roster.eof()) {
        roster.next();
        if (records::error_code() == 0) model.roster[ROS.RECORDNUMBER.units] = ROS;
    }
    roster.close();
}

void mark_keys_suspect(std::vector<std::string>& problems) {
    // The triggers stay on, unlike in damage_key(), and the keys themselves are not touched. A
    // failure shows in problems alone, as the result is dropped.
    exec("ROSTER.DAT", "UPDATE state SET value = 1", true, problems);
}

}  // namespace fuzz
