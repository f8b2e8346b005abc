// Every print procedure's job through the print system's real text filter,
// with the options the printer device gives lp, on Letter and A4 paper with
// and without printer margins: one page of the job is one sheet, every page
// begins with its heading, accented letters come out as typed and no line
// wraps. To check another print procedure, add it to the table of jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/lp_printer.h"
#include "pdf_text.h"
#include "printed_page.h"
#include "reports/print_job.h"
#include "kit/procedures.h"
#include "roster_fixture.h"

namespace {

using namespace printed;
namespace fs = std::filesystem;

const char* const TEXTTOPDF = "/usr/lib/cups/filter/texttopdf";
const char* const PPD = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";

struct Paper {
    const char* name;  // the PPD's page size
    double width, height;
};

const Paper PAPERS[] = {
    {"Letter", 612, 792},
    {"A4", 595, 842},
    {"Letter.Fullbleed", 612, 792},  // no printer margins
    {"A4.Fullbleed", 595, 842},
};

struct PrintedJob {
    const char* name;
    std::function<std::vector<Equipment>()> roster;
    std::function<void()> print;
    int pages;                  // pages of the job: ended by a form feed or after 66 lines
    const char* heading;        // what line 1 of every page holds
    double cpi;
};

// A job of 125-column lines, as the record print-outs print.
void wide_print_out() {
    std::string page = "\r" + std::string(40, ' ') + "CARLEDGER EQUIPMENT RECORD\r\n";
    for (int i = 0; i < 12; ++i) page += "\r" + std::string(100 + i, '-') + "\r\n";
    page += "\r" + std::string(117, ' ') + "PAGE   1\r\n\r\f\r";
    reports::print_bytes(page + page);
    reports::submit_job();
}

// The job's pages as the paper should show them: a form feed ends a page,
// and so does the 66th line.
std::vector<std::vector<std::string>> pages_of(std::string_view job) {
    std::vector<std::vector<std::string>> pages;
    while (!job.empty()) {
        const std::size_t ff = std::min(job.find('\f'), job.size());
        const std::vector<std::string> l = lines(std::string(job.substr(0, ff)) + "\n");
        const bool last = ff == job.size();
        for (std::size_t at = 0; at < l.size(); at += 66) {
            std::vector<std::string> page(l.begin() + static_cast<long>(at),
                                          l.begin() + static_cast<long>(std::min(at + 66, l.size())));
            while (!page.empty() && page.back().empty()) page.pop_back();
            if (!page.empty() || !last) pages.push_back(page);
        }
        job.remove_prefix(std::min(ff + 1, job.size()));
    }
    return pages;
}

std::vector<Equipment> mixed_roster() {
    static std::vector<std::string> texts;  // the records' views point here
    static std::vector<Equipment> roster;
    if (!roster.empty()) return roster;
    const char* const categories[] = {"BOX CAR", "CABOOSE", "TANK CAR"};
    const char* const makers[] = {"ATHEARN", "MÄRKLIN", "WALTHERS"};
    const char* const roads[] = {"QUÉBEC", "UP", "SOCIÉT"};
    texts.reserve(200);
    for (int i = 0; i < 75; ++i) {
        texts.push_back(harness::cp437_of(categories[i % 3]));
        texts.push_back(harness::cp437_of(makers[i % 3]));
        texts.push_back(harness::cp437_of("½ TON " + std::to_string(i)));
        texts.push_back(harness::cp437_of(roads[i % 3]));
    }
    for (int i = 0; i < 75; ++i)
        roster.push_back({texts[4 * i], texts[4 * i + 1], texts[4 * i + 2], "HO", texts[4 * i + 3], 1000 + i});
    return roster;
}

const PrintedJob JOBS[] = {
    {"SHORTCATLIST", mixed_roster, SHORTCATLIST, 3, "CARLEDGER STANDARD EQUIPMENT ROSTER", 10.5},
    {"SHORTMRRLIST", mixed_roster, SHORTMRRLIST, 5, "CARLEDGER STANDARD EQUIPMENT ROSTER", 10.5},
    {"SHORTCATLIST_Empty", [] { return std::vector<Equipment>{}; }, SHORTCATLIST, 1,
     "CARLEDGER STANDARD EQUIPMENT ROSTER", 10.5},
    {"WideLines", [] { return std::vector<Equipment>{}; }, wide_print_out, 2, "CARLEDGER EQUIPMENT RECORD", 17},
};

struct Case {
    const PrintedJob* job;
    const Paper* paper;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const PrintedJob& j : JOBS)
        for (const Paper& p : PAPERS) all.push_back({&j, &p});
    return all;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}

class ThroughTheTextFilter : public RosterTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        RosterTest::SetUp();
        ASSERT_TRUE(fs::exists(TEXTTOPDF)) << "the print system's text filter is missing: bash scripts/install-deps.sh";
        ASSERT_TRUE(fs::exists(PPD)) << PPD << " is missing: bash scripts/install-deps.sh";
        ASSERT_FALSE(run("command -v pdfinfo").empty()) << "pdfinfo is missing: bash scripts/install-deps.sh";
        bin_ = folder.path() / "bin";
        fs::create_directories(bin_);
        const char* path = std::getenv("PATH");
        old_path_ = path ? path : "";
        setenv("PATH", (bin_.string() + ":" + old_path_).c_str(), 1);
        // lp as the print system would run it: its -o options become the
        // filter's options, on the paper of the case.
        std::ofstream(bin_ / "lp") << "#!/bin/sh\n"
                                   << "cd '" << bin_.string() << "'\n"
                                   << "opts=''\n"
                                   << "while [ $# -gt 0 ]; do\n"
                                   << "  case \"$1\" in\n"
                                   << "    -o) opts=\"$opts $2\"; shift 2 ;;\n"
                                   << "    -s) shift ;;\n"
                                   << "    *) echo \"lp: unexpected argument $1\" >&2; exit 2 ;;\n"
                                   << "  esac\n"
                                   << "done\n"
                                   << "cat > job.txt\n"
                                   << "PPD='" << PPD << "' CHARSET=utf-8 CONTENT_TYPE=text/plain '" << TEXTTOPDF
                                   << "' 1 tester roster 1 \"$opts PageSize=" << GetParam().paper->name
                                   << "\" job.txt > job.pdf 2> filter.log\n";
        fs::permissions(bin_ / "lp", fs::perms::owner_all);
    }
    void TearDown() override {
        setenv("PATH", old_path_.c_str(), 1);
        reports::set_printer(h.printer);
        RosterTest::TearDown();
    }

    fs::path bin_;
    std::string old_path_;
};

TEST_P(ThroughTheTextFilter, EachPageIsOneSheetWithItsHeadingAndTheTextAsTyped) {
    const PrintedJob& job = *GetParam().job;
    const Paper& paper = *GetParam().paper;
    for (const Equipment& e : job.roster()) add(e);

    job.print();  // into the capturing printer, to compare with
    const auto expected = pages_of(the_job());
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(job.pages));

    platform::LpPrinter lp;
    reports::set_printer(lp);
    job.print();
    ASSERT_EQ(reports::error_code(), 0) << lp.fault() << read_file(bin_ / "filter.log");

    const std::string info = run("pdfinfo '" + (bin_ / "job.pdf").string() + "'");
    EXPECT_NE(info.find("Pages:           " + std::to_string(job.pages) + "\n"), std::string::npos) << info;

    const auto pages = pdf_pages(read_file(bin_ / "job.pdf"), {.cpi = job.cpi});
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(job.pages));
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(pages[p].width, paper.width);
        EXPECT_EQ(pages[p].height, paper.height);
        ASSERT_FALSE(pages[p].lines.empty());
        EXPECT_EQ(pages[p].lines[0].find(job.heading), pages[p].lines[0].find_first_not_of(' '));
        std::vector<std::string> want;
        for (const std::string& l : expected[p]) want.push_back(harness::utf8_of(l));
        EXPECT_EQ(pages[p].lines, want);
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, ThroughTheTextFilter, ::testing::ValuesIn(cases()), [](const auto& info) {
    std::string name = std::string(info.param.job->name) + "_" + info.param.paper->name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
});

}  // namespace
