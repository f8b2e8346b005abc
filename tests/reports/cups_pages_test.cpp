// Every print procedure's job through the print system's real text filter,
// with the options the printer device gives lp, on Letter and A4 paper with
// and without printer margins: one page of the job is one sheet (a roster of
// 66-line pages one sheet a page, a record print-out one sheet and no blank
// one after it), every page begins with its heading, accented letters come
// out as typed and no line wraps, not even the 125-column lines of the
// STANDARD record print-out. To check another print procedure, add it to
// the table of jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/procedures.h"
#include "pdf_text.h"
#include "platform/lp_printer.h"
#include "printed_page.h"
#include "reports/print_job.h"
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

// A print procedure's job, made on the fixture roster (or on an empty one).
struct PrintedJob {
    const char* name;
    std::function<void()> print;  // the selection it needs, then the procedure
    bool empty_roster;            // printed before the fixture roster is stored
    int pages;                    // pages of the job: ended by a form feed or after 66 lines
    const char* heading;          // what line 1 of every page holds
    double cpi;
    std::vector<const char*> typed;  // UTF-8 texts that must come out as typed
    // When set: the last printed line of the last sheet, its row and the
    // column (1-based) of its text.
    int last_row = 0, last_column = 0;
    const char* last_text = nullptr;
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

// The fixture roster every roster job prints: 75 records, 25 of each
// category-type and of each railroad, with accented names. Record 1 carries
// every field, notes included, for the record print-outs.
void store_fixture_roster() {
    using records::ROS;
    const char* const categories[] = {"BOX CAR", "CABOOSE", "TANK CAR"};
    const char* const makers[] = {"ATHEARN", "MÄRKLIN", "WALTHERS"};
    const char* const roads[] = {"QUÉBEC", "UP", "SOCIÉT"};
    const auto cp = harness::cp437_of;
    for (int i = 0; i < 75; ++i) {
        records::ROSTER().clear();
        ROS.RECORDNUMBER.units = i + 1;
        ROS.CATEGORY = cp(categories[i % 3]);
        ROS.MODMFGR = cp(makers[i / 3 % 3]);
        ROS.MODMODEL = cp("½ TON " + std::to_string(i));
        ROS.MODSCALE = "HO";
        ROS.MODROAD = cp(roads[i % 3]);
        ROS.MODNUMBER.units = 1000 + i;
        ROS.PROMFGR = cp("SOCIÉTÉ " + std::to_string(i % 7));
        ROS.PROMODEL = cp("ÉTÉ ½ " + std::to_string(i));
        ROS.MODMATERIAL = "STEEL";
        ROS.CURRENTVALUE.units = 1999 + 100 * i;
        if (i == 0) {
            ROS.PROROAD = cp("QUÉBEC");
            ROS.PRONUMBER.units = 98765;
            ROS.MODPAINT = cp("BORDEAUX MAT ½");
            ROS.COST.units = 123450;
            ROS.LOCATION = cp("HANGAR Ñ 3");
            const std::string notes[] = {"GEKAUFT IN MÜNCHEN", "", "ROUES ½ POUCE"};
            std::string memo;
            for (const std::string& n : notes) {
                std::string line = cp(n);
                memo += line + std::string(60 - line.size(), ' ');
            }
            ROS.NOTES = memo;
        }
        records::ROSTER().add();
        ASSERT_EQ(records::error_code(), 0) << records::error_text();
    }
}

// F5 on the form of record 1.
void print_record_1(void (*printout)()) {
    records::ROSTER().clear();
    records::ROS.RECORDNUMBER.units = 1;
    printout();
}

void print_selected_category() {
    const std::string category = harness::cp437_of("BOX CAR");
    records::CAT.CATEGORY = category;
    records::ROS.CATEGORY = category;
    RPT_SELTYPE();
}

void print_selected_railroad() {
    const std::string marks = harness::cp437_of("QUÉBEC");
    records::ROA.ROADNAMES = harness::cp437_of("CHEMINS DE FER DU QUÉBEC");
    records::ROA.RPTMARK = marks;
    records::ROS.MODROAD = marks;
    RPT_SELNAME();
}

const char* const STANDARD = "CARLEDGER STANDARD EQUIPMENT ROSTER";

const PrintedJob JOBS[] = {
    {"SHORTCATLIST", SHORTCATLIST, false, 3, STANDARD, 10.5, {"QUÉBEC", "MÄRKLIN", "½ TON 4", "SOCIÉT"}},
    {"SHORTMRRLIST", SHORTMRRLIST, false, 5, STANDARD, 10.5, {"QUÉBEC", "MÄRKLIN", "½ TON 4", "SOCIÉT"}},
    {"SHORTCATLIST_Empty", SHORTCATLIST, true, 1, STANDARD, 10.5, {}},
    {"WideLines", wide_print_out, true, 2, "CARLEDGER EQUIPMENT RECORD", 17, {}},
    // The record print-outs: one page each, the STANDARD one ended by its
    // form feed after the page number, the DELUXE one by the job's end.
    {"SHORTFORMPRT",
     [] { print_record_1(SHORTFORMPRT); },
     false,
     1,
     "CARLEDGER STANDARD EQUIPMENT RECORD",
     17,
     {"QUÉBEC", "ATHEARN", "½ TON 0"},
     14,
     118,
     "PAGE   1"},
    {"PRTSCREEN",
     [] { print_record_1(PRTSCREEN); },
     false,
     1,
     "CARLEDGER DELUXE EQUIPMENT RECORD",
     10.5,
     {"QUÉBEC", "HANGAR Ñ 3", "BORDEAUX MAT ½", "GEKAUFT IN MÜNCHEN", "ROUES ½ POUCE"},
     22,
     13,
     "ROUES ½ POUCE"},
    {"RPT_CATTYPE",
     RPT_CATTYPE,
     false,
     5,
     "MODEL RAILROAD CARLEDGER DELUXE EQUIPMENT ROSTER",
     10.5,
     {"QUÉBEC", "MÄRKLIN", "½ TON 4", "SOCIÉTÉ 1", "ÉTÉ ½ 7"}},
    {"RPT_ROADNAME",
     RPT_ROADNAME,
     false,
     5,
     "MODEL RAILROAD CARLEDGER DELUXE ROSTER",
     10.5,
     {"QUÉBEC", "SOCIÉT", "½ TON 4"}},
    {"RPT_SELTYPE",
     print_selected_category,
     false,
     2,
     "MODEL RAILROAD CARLEDGER DELUXE",
     10.5,
     {"QUÉBEC", "MÄRKLIN", "½ TON 3", "SOCIÉTÉ 3", "ÉTÉ ½ 6"}},
    {"RPT_SELNAME",
     print_selected_railroad,
     false,
     2,
     "MODEL RAILROAD CARLEDGER DELUXE",
     10.5,
     {"CHEMINS DE FER DU QUÉBEC", "(QUÉBEC)", "½ TON 3", "SOCIÉTÉ 3", "ÉTÉ ½ 6", "MÄRKLIN"}},
};

struct Case {
    const PrintedJob* job;
    const Paper* paper;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.job->name << " on " << c.paper->name; }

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
        RosterTest::TearDown();
    }

    fs::path bin_;
    std::string old_path_;
};

// A job as the printer device is given it, made on its first need in the
// case's fresh record files (ctest runs every case in a process of its own)
// and handed from there to the cases of the other papers.
const std::string& job_bytes(const PrintedJob& job, harness::Harness& h) {
    static std::map<std::string, std::string> made;
    if (const auto found = made.find(job.name); found != made.end()) return found->second;
    if (!job.empty_roster) store_fixture_roster();
    h.printer.jobs.clear();
    job.print();
    EXPECT_EQ(h.printer.jobs.size(), 1u) << job.name;
    std::string& bytes = made[job.name];
    if (!h.printer.jobs.empty()) bytes = h.printer.jobs.front();
    h.printer.jobs.clear();
    return bytes;
}

TEST_P(ThroughTheTextFilter, EachPageIsOneSheetWithItsHeadingAndTheTextAsTyped) {
    const PrintedJob& job = *GetParam().job;
    const Paper& paper = *GetParam().paper;
    const std::string& bytes = job_bytes(job, h);
    const auto expected = pages_of(bytes);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(job.pages));

    platform::LpPrinter lp;
    ASSERT_TRUE(lp.submit(bytes)) << lp.fault() << read_file(bin_ / "filter.log");

    const std::string info = run("pdfinfo '" + (bin_ / "job.pdf").string() + "'");
    EXPECT_NE(info.find("Pages:           " + std::to_string(job.pages) + "\n"), std::string::npos) << info;

    const auto pages = pdf_pages(read_file(bin_ / "job.pdf"), {.cpi = job.cpi});
    ASSERT_EQ(pages.size(), static_cast<std::size_t>(job.pages));
    std::string all_text;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(pages[p].width, paper.width);
        EXPECT_EQ(pages[p].height, paper.height);
        ASSERT_FALSE(pages[p].lines.empty());
        EXPECT_EQ(pages[p].lines[0].find(job.heading), pages[p].lines[0].find_first_not_of(' '));
        std::vector<std::string> want;
        for (const std::string& l : expected[p]) want.push_back(harness::utf8_of(l));
        EXPECT_EQ(pages[p].lines, want);
        for (const std::string& l : pages[p].lines) all_text += l + "\n";
    }
    for (const char* typed : job.typed) EXPECT_NE(all_text.find(typed), std::string::npos) << typed;
    if (job.last_text) {
        const std::vector<std::string>& last = pages.back().lines;
        ASSERT_EQ(last.size(), static_cast<std::size_t>(job.last_row));
        EXPECT_EQ(last.back(), std::string(static_cast<std::size_t>(job.last_column - 1), ' ') + job.last_text);
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, ThroughTheTextFilter, ::testing::ValuesIn(cases()), [](const auto& info) {
    std::string name = std::string(info.param.job->name) + "_" + info.param.paper->name;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
});

}  // namespace
