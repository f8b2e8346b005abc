/*
 * Takes each print job, refuses about one in twelve at random and checks the rest against the page
 * rules of the procedure that sent it. The sender is found from the open procedures at the moment
 * of the job. A badly formed job is still accepted: what is wrong with it is added to a list that
 * the walk's driver reports and clears after each end of the program.
 */
#include "job_checks.h"

#include <algorithm>

#include "procedure_trace.h"

namespace fuzz {

namespace {

// The print procedure open innermost, if any.
Proc printing() {
    // Searched from the back, where the innermost procedure stands. Proc::COUNT means none.
    const std::vector<Proc>& open = open_procedures();
    for (auto it = open.rbegin(); it != open.rend(); ++it) switch (*it) {
        case Proc::SHORTCATLIST:
        case Proc::SHORTMRRLIST:
        case Proc::RPT_CATTYPE:
        case Proc::RPT_ROADNAME:
        case Proc::RPT_SELTYPE:
        case Proc::RPT_SELNAME:
        case Proc::SHORTFORMPRT:
        case Proc::PRTSCREEN: return *it;
        default: break;
        }
    return Proc::COUNT;
}

}  // namespace

bool CheckingPrinter::submit(std::string_view bytes) {
    if (rng_() % 12 == 0) {
        ++failed;
        paper_out_ = rng_() % 2 == 0;
        return false;
    }
    paper_out_ = false;
    ++jobs;
    const Proc from = printing();
    const std::string who =
        from == Proc::COUNT ? std::string("a job from no print procedure") : std::string(name_of(from));
    if (from == Proc::COUNT) problems.push_back(who);
    for (char c : bytes) {
        // Without the cast, characters from 128 up could be negative and pass for control bytes.
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 && b != '\n' && b != '\r' && b != '\f') {
            problems.push_back(who + ": control byte " + std::to_string(b) + " printed");
            break;
        }
    }
    const long feeds = std::count(bytes.begin(), bytes.end(), '\n');
    const bool form_feed = bytes.find('\f') != std::string_view::npos;
    if (from == Proc::SHORTFORMPRT || from == Proc::PRTSCREEN) {
        // One page at most, a form feed only where it ends.
        const std::size_t first = bytes.find('\f');
        // At most 65 line feeds, since the 66th would reach the next page. Carriage returns may
        // follow the form feed.
        if (feeds >= 66 ||
            (first != std::string_view::npos && bytes.find_first_not_of('\r', first + 1) != std::string_view::npos))
            problems.push_back(who + ": the print-out is not one page");
        if (from == Proc::SHORTFORMPRT && !form_feed) problems.push_back(who + ": the page is not ended");
    } else if (from != Proc::COUNT) {
        // 132 line feeds pass as two pages; 100 do not.
        if (feeds == 0 || feeds % 66 != 0 || form_feed)
            problems.push_back(who + ": " + std::to_string(feeds) + " lines" + (form_feed ? " and a form feed" : "") +
                               ", not whole 66-line pages");
    }
    if (!problems.empty() && where.empty()) where = (describe ? describe() : "") + "  the job:\n" + std::string(bytes);
    return true;
}

}  // namespace fuzz
