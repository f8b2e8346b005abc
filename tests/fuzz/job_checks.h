// The printer of a walk: it takes every job (or fails the odd one, so that
// the device-error window is walked too) and checks that each job is well
// formed for the print procedure that sent it:
// - every byte printable: code-page-437 characters, line feed, carriage
//   return and form feed, and no other control byte;
// - a roster (SHORTCATLIST, SHORTMRRLIST, RPT_*) is whole 66-line pages
//   with no form feed;
// - a record print-out (SHORTFORMPRT, PRTSCREEN) is one page at most, with
//   a form feed only at its end; SHORTFORMPRT ends its page, PRTSCREEN
//   leaves the paper on the line after its last.
#pragma once

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer.h"

namespace fuzz {

class CheckingPrinter : public platform::PrinterDevice {
public:
    explicit CheckingPrinter(std::uint64_t seed) : rng_(seed) {}
    std::string name() const override { return "PRN"; }
    bool submit(std::string_view bytes) override;
    bool out_of_paper() const override { return paper_out_; }

    long jobs = 0;
    long failed = 0;  // submits refused on purpose
    std::vector<std::string> problems;
    std::string where;                      // the job that made the first problem
    std::function<std::string()> describe;  // where the program stands

private:
    std::mt19937_64 rng_;
    bool paper_out_ = false;
};

}  // namespace fuzz
