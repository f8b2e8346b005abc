/*
 * Counts the calls of each procedure and lists those now open. Each generated __wrap_ function
 * hands its Proc and the real procedure to traced(), which does the counting and runs the hooks
 * around the call. The state is global and has no lock, so the calls must come from one thread.
 */
#include "procedure_trace.h"

namespace fuzz {

namespace {

std::array<long, PROC_COUNT> counts{};
std::vector<Proc> open_list;
TraceHooks hooks;

constexpr std::string_view NAMES[] = {
#define FUZZ_PROC_NAME(name, length) #name,
    TRACED_PROCEDURES(FUZZ_PROC_NAME)
#undef FUZZ_PROC_NAME
};

struct Opened {
    explicit Opened(Proc p) { open_list.push_back(p); }
    ~Opened() { open_list.pop_back(); }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;
};

}  // namespace

std::string_view name_of(Proc p) { return NAMES[static_cast<int>(p)]; }
const std::array<long, PROC_COUNT>& entries() { return counts; }
const std::vector<Proc>& open_procedures() { return open_list; }

// Must run while no procedure is open: ~Opened takes an entry off without looking whether the list
// is empty. The hooks stay.
void reset_trace() {
    counts.fill(0);
    open_list.clear();
}

void set_trace_hooks(TraceHooks h) { hooks = std::move(h); }

void traced(Proc p, void (*real)()) {
    ++counts[static_cast<int>(p)];
    if (hooks.before) hooks.before(p);
    {
        // Lives inside its own block so that p is off the list again before the after hook runs.
        Opened opened(p);
        real();
    }
    if (hooks.after) hooks.after(p);
}

}  // namespace fuzz

// The wrappers the linker puts in place of each procedure: __wrap_X is
// called where the program calls X, __real_X is the procedure itself.
#define FUZZ_PROC_WRAP(name, length)              \
    extern "C" void __real__Z##length##name##v(); \
    extern "C" void __wrap__Z##length##name##v(); \
    extern "C" void __wrap__Z##length##name##v() { fuzz::traced(fuzz::Proc::name, &__real__Z##length##name##v); }
TRACED_PROCEDURES(FUZZ_PROC_WRAP)
