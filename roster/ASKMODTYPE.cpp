/*
 * Runs a category window, built once, with MODCATTABLE passed along.
 */
#include "kit/procedures.h"
#include "roster/category_window.h"

void ASKMODTYPE() {
    static const screen::Window window = roster::category_window(43);
    roster::run_category_window(window, MODCATTABLE);
}
