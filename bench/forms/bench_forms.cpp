// The DELUXE record form over a roster of 1,000,000 records and lookup
// files of 10,000 entries each, driven headless key by key:
//  - TypedCharacter: the CPU of one character typed into a text field
//    (the category-type), timed between checkpoints of the scripted keyboard;
//  - F10Completion: the CPU of F10 in field 2 of a filled new record, through
//    the three lookups (each value found) to the add of the record and its
//    notes;
//  - RawWork: the SQLite work that completion needs, done directly on a
//    second copy of the same files in the same run: three indexed lookups
//    and one transaction inserting the record (with its eight key values and
//    the duplicate-number check) and its notes. F10Completion reports its
//    ratio to it as x_raw.
//
// Process CPU time, so the screen service and the record service count too.
// The files are made once in /tmp/carledger-bench-forms (bulk loaded, keys
// built by the record service); each run works on copies.
//
// Usage: bench_forms [benchmark flags]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bulk_load.h"
#include "harness/harness.h"
#include "kit/procedures.h"
#include "kit/request.h"
#include "records/key_value.h"
#include "records/layout.h"
#include "records/record_file.h"
#include "screen/keys.h"
#include "screen/screen.h"

namespace fs = std::filesystem;
namespace keys = screen::keys;
using namespace records;

namespace {

const fs::path cache_dir = "/tmp/carledger-bench-forms";
// The loader is given this as the roster's size, and next_number starts from it, so the numbers of
// added records lie above those already in the roster.
constexpr int ROSTER_SIZE = 1000000;
constexpr int LOOKUP_SIZE = 10000;

std::string numbered(const char* format, int i) {
    char s[48];
    std::snprintf(s, sizeof s, format, i);
    return s;
}
std::string category_of(int i) { return numbered("CATEGORY %05d", i); }
// The remainder keeps the text at four digits: 10000 gives "0000" and 9999 gives "9999", so 10,000
// consecutive numbers still give 10,000 different scales.
std::string scale_of(int i) { return numbered("%04d", i % 10000); }
std::string marks_of(int i) { return numbered("RR%04d", i); }

void fill_roster(int i) {
    // Scatters the lookup entries over the roster instead of running through them in order. The
    // product wraps at 32 bits, and the result lies in 1 to 10000. Record 1 gives 2654435761 %
    // 10000 = 5761, so e is 5762; record 2 wraps to 1013904226, so e is 4227.
    const int e = 1 + static_cast<int>((static_cast<unsigned>(i) * 2654435761u) % LOOKUP_SIZE);
    ROS.RECORDNUMBER.units = i;
    ROS.CATEGORY = category_of(e);
    ROS.MODSCALE = scale_of(e);
    ROS.MODROAD = marks_of(e);
    ROS.MODNUMBER.units = i % 100000;
    ROS.MODMFGR = "MAKER " + std::to_string(e % 50);
    ROS.MODMODEL = "MODEL " + std::to_string(e % 400);
    // Draws on the marks RR0001 to RR0097 only, so this road repeats far more often than MODROAD
    // does.
    ROS.PROROAD = marks_of(1 + e % 97);
    ROS.PRONUMBER.units = e;
    ROS.COST.units = e * 7;
    if (i % 4 == 0) ROS.NOTES = "NOTES OF RECORD " + std::to_string(i);
}

// The record the form completes: every field filled, each lookup value in
// its file.
void fill_form_record(std::int64_t number) {
    // The buffer still holds the record of the previous iteration, so it is cleared before the new
    // values go in.
    ROSTER().clear();
    ROS.RECORDNUMBER.units = number;
    // Entry 5000 gives "CATEGORY 05000", "5000" and "RR5000", the same texts the lookup files are
    // filled with. These three must stay within LOOKUP_SIZE, or the lookups find nothing.
    ROS.CATEGORY = category_of(5000);
    ROS.MODSCALE = scale_of(5000);
    ROS.MODROAD = marks_of(5000);
    ROS.MODNUMBER.units = 4321;
    ROS.MODMFGR = "ATHEARN";
    ROS.MODMODEL = "40FT BOX";
    ROS.MODMATERIAL = "PLASTIC";
    ROS.MODPAINT = "BOXCAR RED";
    ROS.COST.units = 123450;
    ROS.LOCATION = "SHELF 3";
    ROS.CURRENTVALUE.units = 1234500;
    ROS.PROMFGR = "PULLMAN";
    ROS.PROMODEL = "PS-1";
    ROS.PROROAD = marks_of(1);
    ROS.PRONUMBER.units = 98765;
    ROS.NOTES = "BOUGHT AT THE SPRING SHOW, NEEDS NEW COUPLERS";
}

// Copies of the four files (made and cached first) into folder.
void copy_files_to(const fs::path& folder) {
    fs::create_directories(cache_dir);
    // The folder is emptied first, so records added by an earlier run or benchmark are gone and
    // each one starts from the same roster.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // This moves the whole process. The SQLite side opens "ROSTER.DAT" and the lookup files by
    // bare name, so it must be constructed after this call.
    fs::current_path(folder);
    bool ok = bench::make_cached(File::ROSTER, ROSTER_SIZE, fill_roster, cache_dir, "roster.DAT") &&
              bench::make_cached(
                  File::RRCAT, LOOKUP_SIZE, [](int i) { CAT.CATEGORY = category_of(i); }, cache_dir, "rrcat.DAT") &&
              bench::make_cached(
                  File::SCALES, LOOKUP_SIZE, [](int i) { SCA.SCALE = scale_of(i); }, cache_dir, "scales.DAT") &&
              bench::make_cached(
                  File::ROADNAME, LOOKUP_SIZE,
                  [](int i) {
                      ROA.ROADNAMES = "RAILROAD " + std::to_string(i);
                      // The mark, not the name, is what MODROAD is looked up by, so it comes from
                      // the same marks_of as the roster's values.
                      ROA.RPTMARK = marks_of(i);
                  },
                  cache_dir, "roadname.DAT");
    if (!ok) std::fprintf(stderr, "could not make the files\n");
}

void open_files() {
    for (RecordFile* f : {&RRCAT(), &SCALES(), &ROADNAME(), &ROSTER()}) {
        f->open();
        if (error_code() != 0) std::fprintf(stderr, "%s: %s\n", f->name().c_str(), error_text().c_str());
    }
}

double cpu_seconds() {
    // The clock adds up the CPU time of every thread in the process and leaves out time spent
    // asleep. Only the difference of two readings is used.
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Shared by all three benchmarks and never set back. It is raised before use, so the first added
// record is 1000001 and no number comes twice, which the duplicate check in RosterInsert::add
// would refuse.
std::int64_t next_number = ROSTER_SIZE;

void prepare_add() {
    fill_form_record(++next_number);
    ROSTER().get(0);
    // REQUEST tells the form what to do and carries the outcome back: f10_completion expects
    // kit::DONE in it afterwards. It therefore has to be set again before each RECORDFORM call.
    REQUEST = kit::ADD;
}

void typed_character(benchmark::State& st) {
    copy_files_to(cache_dir / "work-form");
    open_files();
    constexpr int RUNS = 8, CHARS = 25;  // 25 characters, then Home (not timed), 8 times
    double total = 0;
    for (auto _ : st) {
        // The loop below only writes the script. The keys and checkpoints are played when
        // RECORDFORM runs, so the variables they capture by reference must live until it returns.
        harness::Harness h;
        prepare_add();
        double t0 = 0, spent = 0;
        for (int r = 0; r < RUNS; ++r) {
            h.checkpoint([&] { t0 = cpu_seconds(); });
            // c runs from 0 to 24, which types the letters A to Y, the text the checkpoint after
            // them compares with.
            for (int c = 0; c < CHARS; ++c) h.key('A' + c);
            h.checkpoint([&] {
                spent += cpu_seconds() - t0;
                // Reads the field back from the screen, so that keys which went elsewhere are not
                // timed as typing.
                if (h.text(5, 36, CHARS) != "ABCDEFGHIJKLMNOPQRSTUVWXY") st.SkipWithError("the typing did not arrive");
            });
            // Back to the start of the field, so the next round types at the same columns and the
            // same comparison holds.
            h.key(keys::HOME);
        }
        // The script has to end by leaving the form, or RECORDFORM would not return.
        h.key(keys::CTRL_ESC);
        RECORDFORM();
        // The library wants seconds for one iteration. One iteration types 8 * 25 = 200
        // characters, so 0.002 s spent is reported as 10 microseconds a character.
        st.SetIterationTime(spent / (RUNS * CHARS));
        total += spent / (RUNS * CHARS);
    }
    st.counters["cpu_us"] = total * 1e6 / static_cast<double>(st.iterations());
    // F10Completion deletes and refills this same folder, so the files must be closed by then.
    close_all();
}

// Means in microseconds, kept outside the functions because the ratio needs the result of another
// benchmark. A raw_us of 0 means RawWork has not run, for example because a filter left it out.
double f10_us = 0, raw_us = 0;

void f10_completion(benchmark::State& st) {
    copy_files_to(cache_dir / "work-form");
    open_files();
    double total = 0;
    for (auto _ : st) {
        harness::Harness h;
        prepare_add();
        double t0 = 0;
        // The clock starts just before F10, so opening and first drawing the form are not counted.
        // It stops after RECORDFORM returns, so the write and the closing of the form are.
        h.checkpoint([&] { t0 = cpu_seconds(); }).key(keys::F10);
        RECORDFORM();
        const double spent = cpu_seconds() - t0;
        if (REQUEST != kit::DONE) st.SkipWithError("the form did not write");
        st.SetIterationTime(spent);
        total += spent;
    }
    f10_us = total * 1e6 / static_cast<double>(st.iterations());
    st.counters["cpu_us"] = f10_us;
    if (raw_us > 0) st.counters["x_raw"] = f10_us / raw_us;
    close_all();
}

// ---- the same work in plain SQLite --------------------------------------------

struct Db {
    sqlite3* db = nullptr;
    explicit Db(const char* name) {
        // Without the create flag a missing file is an error, not a new empty database.
        sqlite3_open_v2(name, &db, SQLITE_OPEN_READWRITE, nullptr);
        // The exclusive mode keeps the file locks between transactions, and FULL with a
        // write-ahead log syncs the log at every commit, so that work is part of each add.
        sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL",
                     nullptr, nullptr, nullptr);
    }
    // sqlite3_close refuses while statements are open. The owners finalize theirs in their
    // destructor bodies, which run before this member is destroyed.
    ~Db() { sqlite3_close(db); }
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        // On an error the message is printed and the returned statement is null.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        return s;
    }
};

// One indexed lookup of a file's first key, the buffer's key value.
struct Lookup {
    Db db;
    File file;
    sqlite3_stmt* s;
    std::string key;
    Lookup(const char* name, File f) : db(name), file(f) {
        const FileDef& def = file_def(f);
        const std::string k(def.keys[0].name);
        // INDEXED BY makes the prepare fail if that index cannot be used, so a full scan can never
        // be timed by mistake. Among equal keys the lowest position_copy is taken.
        s = db.prepare("SELECT * FROM records INDEXED BY " + k + " WHERE key_" + k + " = ?1 ORDER BY key_" + k +
                       ", position_copy LIMIT 1");
    }
    ~Lookup() { sqlite3_finalize(s); }
    bool found() {
        const FileDef& def = file_def(file);
        // The key is encoded into a member because SQLITE_STATIC makes SQLite read these bytes in
        // place. They must stay unchanged until the step is done.
        encode_key(def, def.keys[0], def.buffer, key);
        sqlite3_bind_blob(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const bool row = sqlite3_step(s) == SQLITE_ROW;
        if (row) benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
        // Ends the read and allows the next bind. The column has to be read before this, as its
        // text is gone afterwards.
        sqlite3_reset(s);
        return row;
    }
};

struct RosterInsert {
    Db db{"ROSTER.DAT"};
    sqlite3_stmt *insert, *notes, *dup, *last, *begin, *commit;
    std::vector<std::string> keys, texts;
    RosterInsert() {
        const FileDef& def = file_def(File::ROSTER);
        std::string cols = "position", params = "?1";
        // Parameter 1 is the position, used again for position_copy. Fields follow from 2, then
        // the keys: with 20 fields and 8 keys, fields would take 2 to 21 and keys 22 to 29. add()
        // must bind in this same order.
        int n = 2;
        for (const FieldDef& f : def.fields) {
            cols += ", " + std::string(f.name);
            params += ", ?" + std::to_string(n++);
        }
        for (const KeyDef& k : def.keys) {
            cols += ", key_" + std::string(k.name);
            params += ", ?" + std::to_string(n++);
        }
        insert = db.prepare("INSERT INTO records (" + cols + ", position_copy) VALUES (" + params + ", ?1)");
        notes = db.prepare("INSERT INTO notes (position, NOTES) VALUES (?1, ?2)");
        const std::string a(def.keys[0].name);
        dup = db.prepare("SELECT 1 FROM records INDEXED BY " + a + " WHERE key_" + a + " = ?1 LIMIT 1");
        last = db.prepare("SELECT max(position) FROM records");
        begin = db.prepare("BEGIN IMMEDIATE");
        commit = db.prepare("COMMIT");
        // Both vectors get their size once, so their strings stay in place while statements point
        // into them, and their memory is reused from one add to the next.
        keys.resize(def.keys.size());
        texts.resize(def.fields.size());
    }
    ~RosterInsert() {
        for (sqlite3_stmt* s : {insert, notes, dup, last, begin, commit}) sqlite3_finalize(s);
    }
    // For statements whose rows are not needed. The reset leaves the bound values in place and
    // makes the statement ready for its next run.
    static void run(sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    bool add() {
        const FileDef& def = file_def(File::ROSTER);
        // IMMEDIATE takes the write lock now, so no other writer can come between the duplicate
        // check, the highest position and the insert.
        run(begin);
        for (std::size_t k = 0; k < def.keys.size(); ++k) encode_key(def, def.keys[k], &ROS, keys[k]);
        sqlite3_bind_blob(dup, 1, keys[0].data(), static_cast<int>(keys[0].size()), SQLITE_STATIC);
        const bool taken = sqlite3_step(dup) == SQLITE_ROW;
        sqlite3_reset(dup);
        if (taken) {
            sqlite3_exec(db.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        sqlite3_step(last);
        // With 1,000,000 as the highest position this gives 1000001. On an empty table max is
        // NULL, which reads as 0, so the first position is 1.
        const std::int64_t pos = sqlite3_column_int64(last, 0) + 1;
        sqlite3_reset(last);
        sqlite3_bind_int64(insert, 1, pos);
        int n = 2;
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            const FieldDef& f = def.fields[i];
            if (f.kind == FieldKind::Decimal) {
                // Decimals are stored as their whole number of units, without going through text.
                sqlite3_bind_int64(insert, n++, *f.units(&ROS));
                continue;
            }
            texts[i].assign(f.text(&ROS), static_cast<std::size_t>(f.width));
            // Cuts the padding of the fixed-width field: "HO  " keeps 2 characters. In an
            // all-blank field nothing is found, npos + 1 wraps to 0 and the text becomes empty.
            texts[i].erase(texts[i].find_last_not_of(' ') + 1);
            sqlite3_bind_text(insert, n++, texts[i].data(), static_cast<int>(texts[i].size()), SQLITE_STATIC);
        }
        for (const std::string& k : keys)
            sqlite3_bind_blob(insert, n++, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
        run(insert);
        const std::string t = ROS.NOTES.clip();
        sqlite3_bind_int64(notes, 1, pos);
        // Here SQLite makes its own copy, because t is gone when add() returns while the statement
        // keeps its binding.
        sqlite3_bind_text(notes, 2, t.c_str(), -1, SQLITE_TRANSIENT);
        run(notes);
        // The record and its notes become permanent together, with one commit for both.
        run(commit);
        return true;
    }
};

void raw_work(benchmark::State& st) {
    copy_files_to(cache_dir / "work-raw");
    Lookup cat("RRCAT.DAT", File::RRCAT), sca("SCALES.DAT", File::SCALES), roa("ROADNAME.DAT", File::ROADNAME);
    RosterInsert roster;
    double total = 0;
    for (auto _ : st) {
        fill_form_record(++next_number);
        const double t0 = cpu_seconds();
        // found() encodes its key from the lookup file's own buffer, so the roster's values are
        // moved there first. This copying is inside the timed part.
        CAT.CATEGORY = ROS.CATEGORY;
        SCA.SCALE = ROS.MODSCALE;
        ROA.RPTMARK = ROS.MODROAD;
        // The chain stops at the first value not found, so the record is added only after all
        // three lookups succeed.
        const bool ok = cat.found() && sca.found() && roa.found() && roster.add();
        const double spent = cpu_seconds() - t0;
        if (!ok) st.SkipWithError("a lookup or the insert failed");
        st.SetIterationTime(spent);
        total += spent;
    }
    raw_us = total * 1e6 / static_cast<double>(st.iterations());
    st.counters["cpu_us"] = raw_us;
}

int register_all() {
    benchmark::RegisterBenchmark("RECORDFORM/TypedCharacter", typed_character)
        ->Iterations(20)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    // Registered before F10Completion because benchmarks run in this order and that one divides by
    // the raw_us left here.
    benchmark::RegisterBenchmark("RECORDFORM/RawWork", raw_work)
        ->Iterations(200)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("RECORDFORM/F10Completion", f10_completion)
        ->Iterations(200)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return 0;
}
// Initializing this constant is what registers the benchmarks, before main starts. The value
// itself is not used.
[[maybe_unused]] const int registered = register_all();

}  // namespace

BENCHMARK_MAIN();
