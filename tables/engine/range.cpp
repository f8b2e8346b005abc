/*
 * Opens a pick list at the current record, or failing that at the first record found from the
 * buffer's key, and positions the file at either end for ScrollTable's page reads.
 */
#include "tables/engine/range.h"

#include <cstdint>

namespace tables {

using records::ClearTo;

void Range::open(TableView& t) {
    if (!t.picking()) {
        t.show_first_page();
        return;
    }
    std::int64_t at = t.file().position();
    if (at == 0) {
        t.file().set_by_value(t.key());
        t.file().next();
        at = t.file().position();
    }
    t.show_at(at);
}

void Range::to_start(TableView& t) {
    t.file().clear(ClearTo::Low);
    t.file().set(t.key());
}

void Range::to_end(TableView& t) {
    t.file().clear(ClearTo::High);
    t.file().set(t.key());
}

}  // namespace tables
