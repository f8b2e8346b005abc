/*
 * Runs a category window, built once, with PROCATTABLE passed along.
 */
#include "kit/procedures.h"
#include "roster/category_window.h"

void ASKPROTYPE() {
    static const screen::Window window = roster::category_window(45);
    roster::run_category_window(window, PROCATTABLE);
}
