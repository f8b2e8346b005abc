// The record service against raw SQLite doing the same work in the same run:
// set by key value then next, next, previous, get by position, add, put,
// delete and build keys on rosters of 10,000, 100,000 and 1,000,000 records,
// and on 100,000 records that share one key value. Prints the ratio of each
// operation to raw SQLite and its growth from 10,000 to 1,000,000 records,
// then the peak memory of a process that browses the largest roster.
//
// The rosters are made once and kept in /tmp/carledger-bench; every run
// works on a copy. Usage: bench_records [--sizes=10000,100000] [benchmark flags]
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bulk_load.h"
#include "records/key_value.h"
#include "records/layout.h"
#include "records/record_file.h"

namespace fs = std::filesystem;
using namespace records;

namespace {

const fs::path cache_dir = "/tmp/carledger-bench";

struct Dataset {
    std::string name;  // "10000", "shared-100000"
    int records;
    bool shared;    // every record has the same MODROADNAME value
    fs::path work;  // folder of the working copy
};

// Builds record i from i and the shared flag alone, so the same number gives the same record
// again. For i = 1 the wrapped product modulo 1000003 gives h = 427799: MODROAD is "NP", because h
// % 10 is 9 and h % 7 is 1, and MODNUMBER is 27799.
void fill_record(int i, bool shared) {
    // Three records in four get no notes below, so without this clear the notes of the record
    // built before would stay in the buffer.
    ROSTER().clear();
    ROS.RECORDNUMBER.units = i;  // beyond five digits for the large rosters; the key keeps their order
    static const char* roads[] = {"ATSF", "UP", "BN", "SP", "CNW", "NYC", "PRR", "B&O", "GN", "NP"};
    static const char* cats[] = {"Box Car", "Caboose", "Tank Car", "Hopper", "Flat Car", "Diesel", "Steam"};
    // A shared roster uses h = 7 for every record, which makes MODROAD "B&OX" and MODNUMBER 7
    // throughout. RECORDNUMBER, MODPAINT and NOTES still differ by i.
    int h = shared ? 7 : static_cast<int>((static_cast<unsigned>(i) * 2654435761u) % 1000003u);
    ROS.MODROAD = std::string(roads[h % 10]) + (h % 7 ? "" : "X");
    ROS.MODNUMBER.units = h % 100000;
    ROS.CATEGORY = cats[h % 7];
    ROS.MODSCALE = h % 3 ? "HO" : "N";
    ROS.MODMFGR = "Maker " + std::to_string(h % 50);
    ROS.MODMODEL = "Model " + std::to_string(h % 400);
    ROS.PROROAD = roads[(h / 10) % 10];
    ROS.PRONUMBER.units = h;
    ROS.PROMFGR = "Builder";
    ROS.MODPAINT = "Paint " + std::to_string(i);
    ROS.COST.units = h % 10000;
    ROS.CURRENTVALUE.units = h % 99999;
    if (i % 4 == 0) ROS.NOTES = "Notes of record " + std::to_string(i);
}

// Makes (or finds) the cached roster and copies it to the work folder.
void prepare(Dataset& d) {
    fs::create_directories(cache_dir);
    d.work = cache_dir / ("work-" + d.name);
    // Earlier runs leave their added and changed records in this folder, so it is emptied before
    // the fresh copy is made.
    fs::remove_all(d.work);
    fs::create_directories(d.work);
    // The roster is opened by its bare name, so the current folder decides which copy is used. It
    // has to be set before make_cached, which is told only the cache folder.
    fs::current_path(d.work);
    if (!bench::make_cached(
            File::ROSTER, d.records, [&](int i) { fill_record(i, d.shared); }, cache_dir, "roster-" + d.name + ".DAT"))
        std::fprintf(stderr, "could not make the roster of %s records\n", d.name.c_str());
}

// ---- raw SQLite over the same file, the statements the service runs ----

struct Raw {
    // One connection with its prepared statements, kept by their SQL text, so a benchmark loop
    // pays for preparing a statement only at its first use.
    sqlite3* db = nullptr;
    std::map<std::string, sqlite3_stmt*> stmts;

    Raw() {
        sqlite3_open_v2("ROSTER.DAT", &db, SQLITE_OPEN_READWRITE, nullptr);
        // As the service writes: the file's triggers are for other tools.
        sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL",
                     nullptr, nullptr, nullptr);
    }
    ~Raw() {
        // Statements go before the connection, because sqlite3_close refuses to close while any
        // are left. The file is then free for the next benchmark, which opens the same copy.
        for (auto& [sql, s] : stmts) sqlite3_finalize(s);
        sqlite3_close(db);
    }
    sqlite3_stmt* operator()(const std::string& sql) {
        // The reference points into the map, so the prepare below stores its result there
        // directly. A failed prepare leaves null, and the next call with the same text tries
        // again.
        sqlite3_stmt*& s = stmts[sql];
        if (!s && sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        return s;
    }
    void exec(const char* sql) { sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// The select list shared by the seek and step queries: position, key value, the fields in layout
// order, then the notes from their own table.
std::string columns() {
    std::string s = "r.position, r.key_MODROADNAME";
    for (const FieldDef& f : file_def(File::ROSTER).fields) s += ", r." + std::string(f.name);
    return s + ", n.NOTES";
}
// INDEXED BY makes the prepare fail if the index cannot serve the query, rather than quietly
// falling back to a scan and sort. The LEFT JOIN keeps records that have no notes row.
const std::string from = " FROM records AS r INDEXED BY MODROADNAME LEFT JOIN notes AS n ON n.position = r.position";
// position_copy settles the order among records with equal key values, without which the shared
// roster would have no defined order. It is also the second column of the index, so no sort is
// needed.
const std::string asc = " ORDER BY r.key_MODROADNAME, r.position_copy";
const std::string desc = " ORDER BY r.key_MODROADNAME DESC, r.position_copy DESC";

// Reads every column of the row, as the service does.
void take_row(sqlite3_stmt* s) {
    // DoNotOptimize keeps the compiler from dropping reads whose values go unused. Text, blob and
    // NULL columns are fetched as blobs, which needs no conversion.
    for (int c = 0; c < sqlite3_column_count(s); ++c) {
        if (sqlite3_column_type(s, c) == SQLITE_INTEGER)
            benchmark::DoNotOptimize(sqlite3_column_int64(s, c));
        else
            benchmark::DoNotOptimize(sqlite3_column_blob(s, c));
    }
}

// Encodes the key value from whatever ROS holds now, so the caller must fill the buffer first.
std::string key_of_buffer() {
    const FileDef& def = file_def(File::ROSTER);
    std::string k;
    encode_key(def, def.keys[ROS_MODROADNAME.index], &ROS, k);
    return k;
}

// ---- the benchmarks ----

std::mt19937 rng(42);
// Gives 1 to d.records inclusive: with 10000 records the remainder runs from 0 to 9999. The one
// generator has a fixed seed and is shared by the benchmarks, so the draws of one depend on those
// run before it.
int random_pos(const Dataset& d) { return 1 + static_cast<int>(rng() % static_cast<unsigned>(d.records)); }

void open_roster() {
    ROSTER().open();
    if (error_code() != 0) std::fprintf(stderr, "open: %s\n", error_text().c_str());
}

// Buffers of random records, and random positions, made before timing.
struct Targets {
    std::vector<RosRecord> buffers;
    std::vector<std::int64_t> positions;
    std::size_t i = 0;
    // Works through ROS, so the buffer holds the last record built when this returns.
    explicit Targets(const Dataset& d) {
        for (int n = 0; n < 4096; ++n) {
            fill_record(random_pos(d), d.shared);
            buffers.push_back(ROS);
            // In the shared roster the key value alone cannot tell records apart, so a random
            // position picks the place among the equals. Elsewhere 0 sorts before every real
            // position, which selects the first record with that value.
            positions.push_back(d.shared ? random_pos(d) : 0);
        }
    }
    std::int64_t next() {  // puts the next target into the buffer
        // The index moves before it is used, so the first target is number 1, and after 4095 it
        // wraps to 0.
        i = (i + 1) % buffers.size();
        ROS = buffers[i];
        return positions[i];
    }
};

void seek_next(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    open_roster();
    Targets t(*d);
    for (auto _ : st) {
        std::int64_t pos = t.next();
        // The key value comes from the buffer that t.next() has just filled, and pos places the
        // seek among records with equal values.
        ROSTER().set_by_value(ROS_MODROADNAME, pos);
        ROSTER().next();
    }
    // The service holds the file exclusively, so it has to let go before the raw side opens the
    // same copy.
    close_all();
}

// The counterpart of seek_next. Copying the target into ROS and encoding its key are timed here
// too, as the service also has to start from the buffer.
void raw_seek_next(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    Raw raw;
    sqlite3_stmt* s =
        raw("SELECT " + columns() + from + " WHERE (r.key_MODROADNAME, r.position_copy) >= (?1, ?2)" + asc);
    Targets t(*d);
    for (auto _ : st) {
        std::int64_t pos = t.next();
        std::string k = key_of_buffer();
        // k ends with the iteration while the binding outlasts the reset, so SQLite is told to
        // take its own copy.
        sqlite3_bind_blob(s, 1, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, pos);
        // One step fetches the first row at or after the target, and the reset drops the rest of
        // the result unread.
        if (sqlite3_step(s) == SQLITE_ROW) take_row(s);
        sqlite3_reset(s);
    }
}

// Reads one record per iteration along the key. The library may ask for more iterations than there
// are records, so the walk has to be able to start over.
void step(benchmark::State& st, Dataset* d, bool forward) {
    fs::current_path(d->work);
    open_roster();
    ROSTER().set(ROS_MODROADNAME);
    for (auto _ : st) {
        if (forward)
            ROSTER().next();
        else
            ROSTER().previous();
        // A read past the end reports an error, and setting the key again restarts the walk. That
        // failed read counts as one iteration.
        if (error_code() != 0) ROSTER().set(ROS_MODROADNAME);
    }
    close_all();
}
void next(benchmark::State& st, Dataset* d) { step(st, d, true); }
void previous(benchmark::State& st, Dataset* d) { step(st, d, false); }

// The statement stays open between iterations, so each one costs a single step along the index.
// With 10000 records, iteration 10001 finds no row and only resets, and the next begins a new
// pass.
void raw_step(benchmark::State& st, Dataset* d, bool forward) {
    fs::current_path(d->work);
    Raw raw;
    sqlite3_stmt* s = raw("SELECT " + columns() + from + (forward ? asc : desc));
    for (auto _ : st) {
        if (sqlite3_step(s) == SQLITE_ROW)
            take_row(s);
        else
            sqlite3_reset(s);
    }
}
void raw_next(benchmark::State& st, Dataset* d) { raw_step(st, d, true); }
void raw_previous(benchmark::State& st, Dataset* d) { raw_step(st, d, false); }

void get_by_position(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    open_roster();
    // The random draw is inside the timed loop here and in the raw counterpart, so it weighs on
    // both sides alike.
    for (auto _ : st) ROSTER().get(random_pos(*d));
    close_all();
}

void raw_get_by_position(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    Raw raw;
    // NULL fills the place of the key column, so the row has as many columns as the one the seek
    // and step queries return.
    std::string sql = "SELECT r.position, NULL";
    for (const FieldDef& f : file_def(File::ROSTER).fields) sql += ", r." + std::string(f.name);
    sql += ", n.NOTES FROM records AS r LEFT JOIN notes AS n ON n.position = r.position WHERE r.position = ?1";
    sqlite3_stmt* s = raw(sql);
    for (auto _ : st) {
        sqlite3_bind_int64(s, 1, random_pos(*d));
        if (sqlite3_step(s) == SQLITE_ROW) take_row(s);
        sqlite3_reset(s);
    }
}

// Record numbers for added records, raised before each use, so the first is 2000001. They lie
// above the numbers of the default rosters, and the add and delete benchmarks of both sides share
// the counter so that no number is handed out twice.
int next_number = 2000000;

void add(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    open_roster();
    for (auto _ : st) {
        st.PauseTiming();
        fill_record(random_pos(*d), d->shared);
        // fill_record has just set the number of a record already in the roster, so it must be
        // replaced before the add.
        ROS.RECORDNUMBER.units = ++next_number;
        st.ResumeTiming();
        ROSTER().add();
    }
    close_all();
}

// The statements of one add, put or delete as the service runs them.
struct RawWrite {
    // Only a reference, so the Raw must outlive this object.
    Raw& raw;
    std::string insert_sql, update_sql;
    // These hold the bytes that bind hands over as SQLITE_STATIC. They must stay unchanged until
    // the statement has run, which is why they are members and not locals.
    std::vector<std::string> keys, texts;

    // Numbers the parameters: ?1 is the position, the fields follow from ?2 in layout order, and
    // the keys come after the last field. With 3 fields and 2 keys, the fields are ?2 to ?4 and
    // the keys ?5 and ?6. bind counts the same way, so the two must change together.
    explicit RawWrite(Raw& r) : raw(r) {
        const FileDef& def = file_def(File::ROSTER);
        std::string cols = "position", params = "?1", sets;
        int n = 2;
        for (const FieldDef& f : def.fields) {
            cols += ", " + std::string(f.name);
            params += ", ?" + std::to_string(n);
            sets += std::string(f.name) + " = ?" + std::to_string(n++) + ", ";
        }
        for (const KeyDef& k : def.keys) {
            cols += ", key_" + std::string(k.name);
            params += ", ?" + std::to_string(n);
            sets += "key_" + std::string(k.name) + " = ?" + std::to_string(n++) + ", ";
        }
        // ?1 is used twice, so position and position_copy get the same value from one binding.
        insert_sql = "INSERT INTO records (" + cols + ", position_copy) VALUES (" + params + ", ?1)";
        // sets already ends with a comma and a space, so position_copy can follow it directly.
        update_sql = "UPDATE records SET " + sets + "position_copy = ?1 WHERE position = ?1";
        keys.resize(def.keys.size());
        texts.resize(def.fields.size());
    }
    void bind(sqlite3_stmt* s, std::int64_t pos) {
        const FileDef& def = file_def(File::ROSTER);
        sqlite3_bind_int64(s, 1, pos);
        int n = 2;
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            const FieldDef& f = def.fields[i];
            if (f.kind == FieldKind::Decimal) {
                // Decimals are stored as their whole number of units, not as text.
                sqlite3_bind_int64(s, n++, *f.units(&ROS));
                continue;
            }
            texts[i].assign(f.text(&ROS), static_cast<std::size_t>(f.width));
            // Cuts the padding of the fixed-width field: "UP    " keeps its first two characters.
            // In a field of spaces nothing is found, npos + 1 wraps to 0 and the text becomes
            // empty.
            texts[i].erase(texts[i].find_last_not_of(' ') + 1);
            sqlite3_bind_text(s, n++, texts[i].data(), static_cast<int>(texts[i].size()), SQLITE_STATIC);
        }
        for (std::size_t k = 0; k < def.keys.size(); ++k) {
            encode_key(def, def.keys[k], &ROS, keys[k]);
            sqlite3_bind_blob(s, n++, keys[k].data(), static_cast<int>(keys[k].size()), SQLITE_STATIC);
        }
    }
    // One step carries an insert, update or delete through to its end. The reset makes the
    // statement ready for its next use and leaves it inactive when the transaction commits.
    void run(sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    // Keeps a notes row only for records that have notes. Blank notes delete any row left from
    // before, and the reads then get NULL through their LEFT JOIN.
    void notes(std::int64_t pos) {
        if (ROS.NOTES.blank()) {
            sqlite3_stmt* s = raw("DELETE FROM notes WHERE position = ?1");
            sqlite3_bind_int64(s, 1, pos);
            run(s);
        } else {
            // OR REPLACE covers both a record with no notes row yet and one whose notes change.
            sqlite3_stmt* s = raw("INSERT OR REPLACE INTO notes (position, NOTES) VALUES (?1, ?2)");
            sqlite3_bind_int64(s, 1, pos);
            std::string t = ROS.NOTES.clip();
            sqlite3_bind_text(s, 2, t.c_str(), -1, SQLITE_TRANSIENT);
            run(s);
        }
    }
    // Looks for another record with the same first key. A put passes its own position so that the
    // record does not count as its own duplicate, and an add passes 0, which no record has.
    // keys[0] must be encoded before the call.
    void dup_check(std::int64_t pos) {
        sqlite3_stmt* s = raw(
            "SELECT 1 FROM records AS r INDEXED BY AUTONUMBER WHERE r.key_AUTONUMBER = ?1 AND r.position_copy <> ?2 "
            "LIMIT 1");
        sqlite3_bind_blob(s, 1, keys[0].data(), static_cast<int>(keys[0].size()), SQLITE_STATIC);
        sqlite3_bind_int64(s, 2, pos);
        run(s);
    }
    // Runs one insert as a single transaction and returns the new position, which raw_remove needs
    // to delete the record again.
    std::int64_t add() {
        // Takes the write lock before the highest position is read, so no other writer can use the
        // same next position in between.
        raw.exec("BEGIN IMMEDIATE");
        const FileDef& def = file_def(File::ROSTER);
        encode_key(def, def.keys[0], &ROS, keys[0]);
        dup_check(0);
        sqlite3_stmt* m = raw("SELECT max(position) FROM records");
        sqlite3_step(m);
        // On 10000 records this gives 10001. An empty table returns one NULL row, which reads as
        // 0, so the first position is 1. The value must be read before the reset below.
        std::int64_t pos = sqlite3_column_int64(m, 0) + 1;
        sqlite3_reset(m);
        sqlite3_stmt* s = raw(insert_sql);
        bind(s, pos);
        run(s);
        notes(pos);
        raw.exec("COMMIT");
        return pos;
    }
    // Rewrites every field and key column of the record from ROS, changed or not, along with its
    // notes.
    void put(std::int64_t pos) {
        raw.exec("BEGIN IMMEDIATE");
        const FileDef& def = file_def(File::ROSTER);
        encode_key(def, def.keys[0], &ROS, keys[0]);
        dup_check(pos);
        sqlite3_stmt* s = raw(update_sql);
        bind(s, pos);
        run(s);
        notes(pos);
        raw.exec("COMMIT");
    }
    void remove(std::int64_t pos) {
        raw.exec("BEGIN IMMEDIATE");
        sqlite3_stmt* s = raw("DELETE FROM records WHERE position = ?1");
        sqlite3_bind_int64(s, 1, pos);
        run(s);
        // Triggers are switched off on this connection, so the notes row has to be deleted by its
        // own statement, inside the same transaction.
        s = raw("DELETE FROM notes WHERE position = ?1");
        sqlite3_bind_int64(s, 1, pos);
        run(s);
        raw.exec("COMMIT");
    }
};

void raw_add(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    Raw raw;
    // The SQL texts are put together here, before the timed loop.
    RawWrite w(raw);
    for (auto _ : st) {
        st.PauseTiming();
        fill_record(random_pos(*d), d->shared);
        ROS.RECORDNUMBER.units = ++next_number;
        st.ResumeTiming();
        w.add();
    }
}

void put(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    open_roster();
    for (auto _ : st) {
        st.PauseTiming();
        // Brings the record into the buffer untimed, so only the put itself is measured.
        ROSTER().get(random_pos(*d));
        ROS.MODPAINT = "Changed " + std::to_string(rng() % 1000);
        st.ResumeTiming();
        ROSTER().put();
    }
    close_all();
}

void raw_put(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    Raw raw;
    RawWrite w(raw);
    for (auto _ : st) {
        st.PauseTiming();
        int pos = random_pos(*d);
        // Rebuilds the contents from the position number instead of reading the file, then changes
        // the same field as the service side.
        fill_record(pos, d->shared);
        ROS.MODPAINT = "Changed " + std::to_string(rng() % 1000);
        st.ResumeTiming();
        w.put(pos);
    }
}

void remove(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    open_roster();
    for (auto _ : st) {
        st.PauseTiming();
        fill_record(random_pos(*d), d->shared);
        ROS.RECORDNUMBER.units = ++next_number;
        // Every timed delete is preceded by an untimed add and removes that record. The roster
        // keeps its size, and the positions random_pos can draw stay filled.
        ROSTER().add();
        st.ResumeTiming();
        ROSTER().remove();
    }
    close_all();
}

void raw_remove(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    Raw raw;
    RawWrite w(raw);
    for (auto _ : st) {
        st.PauseTiming();
        fill_record(random_pos(*d), d->shared);
        ROS.RECORDNUMBER.units = ++next_number;
        // The raw delete needs the position, so it is kept from the add.
        std::int64_t pos = w.add();
        st.ResumeTiming();
        w.remove(pos);
    }
}

void build_keys(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    for (auto _ : st) {
        ROSTER().build_keys();
        st.PauseTiming();
        // Closing is left out of the time, and the next iteration starts again from a closed file.
        close_all();
        st.ResumeTiming();
    }
}

// Raw SQLite makes the same eight indexes; the key values are already right.
void raw_build_keys(benchmark::State& st, Dataset* d) {
    fs::current_path(d->work);
    Raw raw;
    // One transaction around the drops and creates means one commit for the lot, and the file is
    // not left lacking an index if the work stops midway.
    std::string sql = "BEGIN IMMEDIATE;";
    for (const KeyDef& k : file_def(File::ROSTER).keys) {
        std::string name(k.name);
        // The key column must come before position_copy, since the seek and step queries rely on
        // this index for their order.
        sql += "DROP INDEX " + name + "; CREATE INDEX " + name + " ON records (key_" + name + ", position_copy);";
    }
    sql += "COMMIT;";
    for (auto _ : st) raw.exec(sql.c_str());
}

// ---- the summary ----

struct Collector : benchmark::ConsoleReporter {
    std::map<std::string, double> ns;  // "op/dataset" -> ns per iteration
    void ReportRuns(const std::vector<Run>& runs) override {
        // Skips failed runs and aggregates such as means, so with repetitions the last single run
        // stays. The time arrives in the unit of the run and is turned into nanoseconds: 12.5 us
        // is stored as 12500. function_name leaves out the library's iteration and minimum time
        // suffixes, so it matches the names the summary looks up.
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                ns[r.run_name.function_name] = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMicrosecond   ? 1e3
                                                                          : r.time_unit == benchmark::kMillisecond ? 1e6
                                                                          : r.time_unit == benchmark::kSecond      ? 1e9
                                                                                                              : 1.0);
        // Passes the runs on so that the usual console table still appears.
        ConsoleReporter::ReportRuns(runs);
    }
};

// Microseconds are the smallest unit, so 250 ns prints as "0.25 us" and 1500000 ns as "1.50 ms".
std::string human(double ns) {
    char b[32];
    if (ns >= 1e9)
        std::snprintf(b, sizeof b, "%.2f s", ns / 1e9);
    else if (ns >= 1e6)
        std::snprintf(b, sizeof b, "%.2f ms", ns / 1e6);
    else
        std::snprintf(b, sizeof b, "%.2f us", ns / 1e3);
    return b;
}

// A process of its own opens the roster and browses it as the tables do:
// pages of 20 rows forward through the whole key, seeks, and pages back.
int browse(const char* folder) {
    fs::current_path(folder);
    ROSTER().open();
    // Nothing is printed in this case, so the parent finds no two numbers to read and leaves out
    // the memory line.
    if (error_code() != 0) return 1;
    ROSTER().read_cache(ROS_MODROADNAME, 0.25);
    long n = 0;
    ROSTER().set(ROS_MODROADNAME);
    while (!ROSTER().eof()) {
        ROSTER().next();
        ++n;
    }
    // A thousand seeks that alternate between two roads, with numbers from 0 to 96903, each
    // followed by up to 20 records backwards or as far as the start of the file.
    for (int i = 0; i < 1000; ++i) {
        ROS.MODROAD = i % 2 ? "SP" : "GN";
        ROS.MODNUMBER.units = i * 97;
        ROSTER().set_by_value(ROS_MODROADNAME);
        for (int r = 0; r < 20 && !ROSTER().bof(); ++r) ROSTER().previous();
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    // The parent reads exactly these two numbers from standard output, so nothing else may be
    // printed there before them. On Linux ru_maxrss is the peak in kilobytes.
    std::printf("%ld %ld\n", n, ru.ru_maxrss);
    close_all();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the datasets are prepared, because prepare deletes the very folder this
    // child is sent to browse.
    if (argc == 3 && std::string(argv[1]) == "--browse") return browse(argv[2]);
    std::vector<int> sizes = {10000, 100000, 1000000};
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        // This option is taken out here, and the other arguments go on to the benchmark library.
        // Give the sizes in ascending order, at least one: the growth table compares the first
        // with the last, and the memory run takes the last as the largest.
        if (a.rfind("--sizes=", 0) == 0) {
            sizes.clear();
            for (std::size_t p = 8; p < a.size();) {
                // In "--sizes=10000,100000" the first comma is at 13, so characters 8 to 12 are
                // read and p moves to 14. With no further comma q is npos, substr stops at the end
                // of the text and the loop ends.
                std::size_t q = a.find(',', p);
                sizes.push_back(std::stoi(a.substr(p, q - p)));
                p = q == std::string::npos ? a.size() : q + 1;
            }
        } else {
            args.push_back(argv[i]);
        }
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());

    // The benchmarks keep pointers to these elements, so the vector must be complete before any
    // are registered.
    std::vector<Dataset> sets;
    for (int s : sizes) sets.push_back({std::to_string(s), s, false, {}});
    // Stays last, since the memory run finds the largest plain roster at index sizes.size() - 1.
    sets.push_back({"shared-100000", 100000, true, {}});
    for (Dataset& d : sets) prepare(d);

    using Fn = void (*)(benchmark::State&, Dataset*);
    struct Op {
        const char* name;
        Fn ours, raw;
        bool write;
    };
    // clang-format off
    const Op ops[] = {
        {"seek+next", seek_next, raw_seek_next, false}, {"next", next, raw_next, false},
        {"previous", previous, raw_previous, false},    {"get by position", get_by_position, raw_get_by_position, false},
        {"add", add, raw_add, true},                    {"put", put, raw_put, true},
        {"delete", remove, raw_remove, true},           {"build keys", build_keys, raw_build_keys, true},
    };
    // clang-format on
    for (Dataset& d : sets) {
        // Benchmarks run in the order they are registered. The reading operations come first in
        // ops, so they see each roster before the writes change it.
        for (const Op& op : ops) {
            if (d.shared && op.write) continue;
            for (int side = 0; side < 2; ++side) {
                // Side 0 is the service and side 1 raw SQLite. The summary builds the same names,
                // such as "next raw/10000", so the two places must agree.
                std::string name = std::string(op.name) + (side ? " raw" : "") + "/" + d.name;
                auto* b = benchmark::RegisterBenchmark(name.c_str(), side ? op.raw : op.ours, &d);
                b->Unit(benchmark::kMicrosecond);
                // A rebuild handles the whole roster, so one iteration is enough. The other writes
                // get a fixed 300, which gives both sides equal work and limits how far the adds
                // enlarge the roster.
                if (std::string(op.name) == "build keys")
                    b->Iterations(1);
                else if (op.write)
                    b->Iterations(300);
                else
                    b->MinTime(0.3);
            }
        }
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    std::printf("\n%-16s %-14s %12s %12s %7s\n", "operation", "records", "service", "raw SQLite", "ratio");
    for (const Op& op : ops)
        for (const Dataset& d : sets) {
            std::string key = std::string(op.name) + "/" + d.name, raw = std::string(op.name) + " raw/" + d.name;
            // A benchmark filter can leave either side without a result, and such rows are
            // skipped.
            if (!collector.ns.count(key) || !collector.ns.count(raw)) continue;
            // The ratio is service time over raw time: 3 us against 2 us prints as 1.50x.
            std::printf("%-16s %-14s %12s %12s %6.2fx\n", op.name, d.name.c_str(), human(collector.ns[key]).c_str(),
                        human(collector.ns[raw]).c_str(), collector.ns[key] / collector.ns[raw]);
        }
    std::string small = std::to_string(sizes.front()), large = std::to_string(sizes.back());
    std::printf("\n%-16s growth %s -> %s records (service, raw)\n", "operation", small.c_str(), large.c_str());
    // Divides the time on the last size by the time on the first, for each side separately. A
    // value near 1 means the cost hardly depends on the number of records.
    for (const Op& op : ops) {
        std::string a = std::string(op.name) + "/", r = std::string(op.name) + " raw/";
        if (!collector.ns.count(a + small) || !collector.ns.count(a + large)) continue;
        std::printf("%-16s %6.2fx %6.2fx\n", op.name, collector.ns[a + large] / collector.ns[a + small],
                    collector.ns[r + large] / collector.ns[r + small]);
    }
    // Shows what 100,000 equal key values do to a seek. Near 1, finding a place among equals costs
    // about as much as finding a distinct value.
    if (collector.ns.count("seek+next/shared-100000"))
        std::printf("%-16s %6.2fx against 100000 distinct values\n", "seek+next shared",
                    collector.ns["seek+next/shared-100000"] / collector.ns["seek+next/100000"]);

    // Peak memory of a fresh process browsing the largest roster.
    const Dataset& big = sets[sizes.size() - 1];
    // The link is resolved here because popen goes through a shell, in which /proc/self would no
    // longer be this program. The quotes keep paths with spaces in one piece.
    std::string cmd = "'" + fs::read_symlink("/proc/self/exe").string() + "' --browse '" + big.work.string() + "'";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        long records = 0, kb = 0;
        // Both numbers must arrive, otherwise the line is left out, as when the child could not
        // open the roster.
        if (std::fscanf(p, "%ld %ld", &records, &kb) == 2)
            std::printf("\npeak memory browsing %ld records: %.1f MB (maximum resident set)\n", records, kb / 1024.0);
        pclose(p);
    }
    benchmark::Shutdown();
    return 0;
}
