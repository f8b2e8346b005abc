// The two globals through which tables, forms and pick lists talk.
//
// The caller of a form prepares the file's record buffer and sets REQUEST;
// the form sets it to DONE when it has carried the request out. A table
// remembers REQUEST when it is called and returns with it, except that a
// pick (PICK) returns DONE with the chosen record in the lookup file's
// buffer. REQUEST stays a plain 16-bit integer: a caller may hand a table
// any value and gets it back unchanged.
#pragma once

#include <cstdint>

#include "values/text.h"

namespace kit {

// The request codes REQUEST carries.
enum Request : std::int16_t {
    DONE = 0,    // the request was carried out
    ADD = 1,     // add: blank buffer, no current record
    CHANGE = 2,  // change the current record
    REMOVE = 3,  // delete the current record
    PICK = 4,    // pick a value from a lookup table
};

}  // namespace kit

extern std::int16_t REQUEST;

namespace kit {

// Keeps REQUEST across a call: when the guard goes, REQUEST has again the
// value it had when the guard was made.
class KeepRequest {
public:
    KeepRequest() : saved_(REQUEST) {}
    ~KeepRequest() { REQUEST = saved_; }
    KeepRequest(const KeepRequest&) = delete;
    KeepRequest& operator=(const KeepRequest&) = delete;

private:
    std::int16_t saved_;
};

}  // namespace kit
// The message line of every record form.
extern values::Text<30> FORM_MESSAGE;
