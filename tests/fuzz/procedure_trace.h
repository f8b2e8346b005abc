// Where a walk over the program stands: every procedure of the call tree is
// wrapped when the driver is linked (the linker's --wrap, one option a
// procedure of kit/procedures.h), so that each call is counted and the
// procedures open at any moment are known, outermost first.
//
// The hooks run right before a procedure starts and right after it returns
// normally; a procedure left by an exception is taken off the open list
// without calling them.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "traced_procedures.h"

namespace fuzz {

enum class Proc : int {
#define FUZZ_PROC_ENUM(name, length) name,
    TRACED_PROCEDURES(FUZZ_PROC_ENUM)
#undef FUZZ_PROC_ENUM
        COUNT
};
inline constexpr int PROC_COUNT = static_cast<int>(Proc::COUNT);

std::string_view name_of(Proc p);

// Calls of each procedure since reset_trace().
const std::array<long, PROC_COUNT>& entries();
const std::vector<Proc>& open_procedures();
void reset_trace();

struct TraceHooks {
    std::function<void(Proc)> before;
    std::function<void(Proc)> after;
};
void set_trace_hooks(TraceHooks hooks);

}  // namespace fuzz
