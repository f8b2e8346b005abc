// The stop and device-error windows: service windows drawn over whatever the
// screen shows, in their own colours whatever override is set, closed again
// however their key loop ends.
#pragma once

#include <string>

#include "screen/service.h"

namespace screen::detail {

class ServiceWindow {
public:
    explicit ServiceWindow(const Window& window)
        : depth_(open_window(window, true)), cursor_(state().display.cursor()) {
        state().display.cursor().visible = false;
    }
    ~ServiceWindow() {
        close_window(depth_);
        state().display.cursor() = cursor_;
    }
    ServiceWindow(const ServiceWindow&) = delete;
    ServiceWindow& operator=(const ServiceWindow&) = delete;

private:
    int depth_;
    platform::Cursor cursor_;
};

// A bordered box of rows x cols in colour at the window's row 1, column 1,
// with a dark grey shadow one column to its right and one row below it.
void add_box(std::vector<Item>& items, int rows, int cols, Attr colour);

}  // namespace screen::detail
