// The record files a walk starts from, what the walk expects them to hold,
// and the checks of the files after each run of the program.
//
// make_files() creates the four files in the current folder from the seed:
// a few category-types, scales and railroads (one name with stored control
// bytes, one with code-page-437 letters), a few dozen roster records drawn
// on them, some with notes; it fills the Model and closes the files.
//
// The Model follows what the forms report: a roster form (SHORTFORM,
// RECORDFORM) that returns REQUEST DONE has added, changed or deleted the
// record it was given, and a lookup form likewise one lookup record.
// check_files() opens each file on its own, outside the record service,
// and returns what is wrong: a failed SQLite integrity check, a key that
// disagrees with its records, a count of records other than the model's,
// and for the roster every record number and record as the forms left it.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "procedure_trace.h"
#include "records/files.h"

namespace fuzz {

struct Model {
    std::map<std::int64_t, records::RosRecord> roster;  // by record number
    long lookups[3] = {0, 0, 0};                        // category-types, scales, railroads
    long adds = 0, changes = 0, deletes = 0;            // carried out as the forms reported
};

// A roster record (and its notes) as one text, for comparing and showing.
std::string roster_image(const records::RosRecord& r);

// Words the files hold, for the user to type.
std::vector<std::string> make_files(std::mt19937_64& rng, Model& model);

// Keeps the model as the forms report; installed as the trace hooks.
class FormWatch {
public:
    explicit FormWatch(Model& model) : model_(model) {}
    void before(Proc p);
    void after(Proc p);

private:
    struct Call {
        int request;
        std::int64_t number;
    };
    Model& model_;
    std::vector<Call> calls_;
};

// keys_damaged: a key of the roster was damaged on purpose and may not be
// mended yet; a damaged key (38) is then no fault, but every record must
// still be there.
std::vector<std::string> check_files(const Model& model, bool keys_damaged = false);

// Between two runs of the program: an edit another SQLite tool makes as the
// README allows (a roster record or a category-type inserted, a railroad
// changed, a record and its notes deleted, a key index dropped), kept in
// the model. Returns what it did ("" when the edit failed, with the reason
// in problems).
std::string other_tool_edit(std::mt19937_64& rng, Model& model, std::vector<std::string>& problems);

// Damages a key of the roster as a tool that writes key columns may (a
// position copy or key value changed with the file's triggers off), or
// marks the keys suspect, as a run that met a damaged key does, so that
// the next start checks every key and mends it.
std::string damage_key(std::mt19937_64& rng, std::vector<std::string>& problems);
void mark_keys_suspect(std::vector<std::string>& problems);

// The model made again from the files as they are: after a run of the
// program that ended (Abort) in the middle of a write that a disk fault
// interrupted, the write may or may not be there.
void reload_model(Model& model);

}  // namespace fuzz
