// carledger-html on rosters of 10,000 and 100,000 records against
// carledger-csv export of the same roster, in the same run: the time to
// write the page (both commands writing a file in the same folder), the
// page's size, and in headless chromium (page_timing.py beside this file)
// the time from the start of loading to the rows shown and the time of one
// search keystroke. Prints the medians and the ratios.
//
// The rosters are made once and kept in /tmp/carledger-bench-html; every
// run works on copies. Usage: bench_html [--records=N[,N...]] [--no-browser]
//                                        [benchmark flags]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bulk_load.h"
#include "records/record_file.h"

namespace fs = std::filesystem;
using namespace records;

namespace {

const fs::path cache_dir = "/tmp/carledger-bench-html";
// The default sizes; --records replaces the whole list.
std::vector<int> sizes = {10000, 100000};
bool browser = true;
fs::path html_command, csv_command;

// fill() takes these modulo 10 and the scales modulo 5, so a changed number of entries has to be
// changed there too.
const char* const CATEGORIES[] = {"BOX CAR",          "TANK CAR",          "HOPPER", "FLAT CAR", "GONDOLA", "CABOOSE",
                                  "STEAM LOCOMOTIVE", "DIESEL LOCOMOTIVE", "REEFER", "STOCK CAR"};
const char* const SCALES_[] = {"HO", "N", "O", "S", "G"};
// clang-format off
const char* const ROADS[][2] = {{"ATSF", "ATCHISON, TOPEKA & SANTA FE"}, {"UP", "UNION PACIFIC"},
                                {"SP", "SOUTHERN PACIFIC"},             {"GN", "GREAT NORTHERN"},
                                {"NP", "NORTHERN PACIFIC"},             {"PRR", "PENNSYLVANIA"},
                                {"NYC", "NEW YORK CENTRAL"},            {"B&O", "BALTIMORE & OHIO"},
                                {"QC", "CHEMIN DE FER DE QU\x90" "BEC"},   {"MILW", "MILWAUKEE ROAD"}};
// clang-format on

void fill(int i) {
    ROS.RECORDNUMBER.units = i;
    // The fields follow from the number alone, so every run has the same roster. Record 7 is a
    // DIESEL LOCOMOTIVE in scale O with road B&O, and its PROROAD is entry (7 + 3) % 10 = 0, ATSF.
    ROS.CATEGORY = CATEGORIES[i % 10];
    ROS.MODSCALE = SCALES_[i % 5];
    ROS.MODROAD = ROADS[i % 10][0];
    ROS.MODNUMBER.units = 1000 + i;
    ROS.MODMFGR = i % 3 ? "ATHEARN" : "KATO";
    // The comma and the double quotes make the export quote this field, so the CSV side has
    // escaping to do in every record.
    ROS.MODMODEL = "40' BOX, \"BLUE BOX\"";
    ROS.MODMATERIAL = "PLASTIC";
    ROS.MODPAINT = "MINERAL RED";
    // Costs run from 1495 to 2494 units and repeat every 1000 records.
    ROS.COST.units = 1495 + i % 1000;
    ROS.LOCATION = "SHELF " + std::to_string(i % 40);
    ROS.CURRENTVALUE.units = 2500 + i % 5000;
    ROS.PROMFGR = "PULLMAN-STANDARD";
    ROS.PROMODEL = "PS-1";
    ROS.PROROAD = ROADS[(i + 3) % 10][0];
    ROS.PRONUMBER.units = 30000 + i;
    // Even records keep blank notes. Odd ones get two pieces of text with a run of blanks between
    // them.
    std::string notes(180, ' ');
    if (i % 2) {
        notes.replace(0, 27, "Weathered, Kadee couplers.");
        notes.replace(60, 20, "Bought at the swap m");
    }
    ROS.NOTES = notes;
}

// The process id keeps two runs at the same time apart. main calls this again to find the output
// and to delete the folder, so it must give the same path throughout a run.
fs::path folder_of(int n) { return cache_dir / ("work-" + std::to_string(n) + "-" + std::to_string(getpid())); }

bool prepare(int n) {
    fs::create_directories(cache_dir);
    const fs::path work = folder_of(n);
    fs::remove_all(work);
    fs::create_directories(work);
    fs::current_path(work);
    // The size is part of the cached name, so each size is made once and never mistaken for
    // another.
    if (!bench::make_cached(File::ROSTER, n, fill, cache_dir, "roster-" + std::to_string(n) + ".DAT")) return false;
    ROADNAME().create();
    for (const auto& road : ROADS) {
        ROA.RPTMARK = road[0];
        ROA.ROADNAMES = road[1];
        ROADNAME().add();
    }
    // The commands are separate processes that read these files, so everything is closed before
    // they start.
    close_all();
    return true;
}

void run_shell(benchmark::State& st, const std::string& cmd) {
    // The time covers starting the shell and the program as well as the work. A nonzero status
    // marks the run as failed, and Collector then leaves it out.
    if (std::system(cmd.c_str()) != 0) st.SkipWithError(("failed: " + cmd).c_str());
}

struct Collector : benchmark::ConsoleReporter {
    // Keyed by the name given at registration, without the suffixes the library adds for
    // iterations and repetitions. main looks the medians up by that same name.
    std::map<std::string, double> median_ms;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median_ms[r.run_name.function_name] = r.GetAdjustedRealTime();
        // The normal console output still has to be asked for, since this override takes its
        // place.
        ConsoleReporter::ReportRuns(runs);
    }
};

// The browser's figures for the page, as page_timing.py prints them.
std::map<std::string, double> page_timing(const fs::path& page) {
    // The script is found through the path this source had when it was compiled, so the source
    // tree must still be there at run time.
    const fs::path script = fs::path(__FILE__).parent_path() / "page_timing.py";
    std::map<std::string, double> out;
    FILE* p = popen(("/usr/bin/python3 " + script.string() + " " + page.string() + " 3").c_str(), "r");
    if (!p) return out;
    std::string text;
    char buf[4096];
    while (std::size_t got = std::fread(buf, 1, sizeof buf, p)) text.append(buf, got);
    // Closing waits for the script to end. After a failure, whatever figures it did print are
    // still picked up below.
    if (pclose(p) != 0) std::fprintf(stderr, "page_timing.py failed\n");
    for (const char* key : {"shown_ms", "keystroke_ms", "keystroke_max_ms"}) {
        // The closing quote and colon belong to the search text, so the whole name has to match.
        // From "shown_ms": 812.5, the number is read up to the first character that cannot belong
        // to it.
        const std::string k = std::string("\"") + key + "\": ";
        const std::size_t at = text.find(k);
        if (at != std::string::npos) out[key] = std::atof(text.c_str() + at + k.size());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        // The program's own flags are taken out here and the rest passed on, so the benchmark
        // library sees only what it may know.
        if (a.rfind("--records=", 0) == 0) {
            sizes.clear();
            // The prefix is 10 characters long: "--records=5000,20000" leaves "5000,20000", which
            // becomes two sizes.
            std::stringstream list(a.substr(10));
            for (std::string n; std::getline(list, n, ',');) sizes.push_back(std::stoi(n));
        } else if (a == "--no-browser") {
            browser = false;
        } else {
            args.push_back(argv[i]);
        }
    }
    // The commands are expected one folder above the one holding this program: for
    // build/bench/bench_html that is build/carledger-html.
    const fs::path bin = fs::canonical("/proc/self/exe").parent_path().parent_path();
    html_command = bin / "carledger-html";
    csv_command = bin / "carledger-csv";
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    for (const fs::path& c : {html_command, csv_command})
        if (!fs::exists(c)) {
            std::fprintf(stderr, "build %s first\n", c.c_str());
            return 1;
        }
    // All rosters are prepared and all commands registered before the first benchmark runs, so
    // none of this is in the times.
    for (int n : sizes) {
        if (!prepare(n)) return 1;
        const std::string dir = folder_of(n).string(), tag = " " + std::to_string(n);
        // These names are also the keys for the medians in the table below, so both places must
        // build them alike.
        const std::pair<std::string, std::string> commands[] = {
            {"carledger-html" + tag, html_command.string() + " -o page.html"},
            {"carledger-csv export" + tag, csv_command.string() + " export > roster.csv"},
        };
        // Each benchmark keeps its own copy of the command line, because this array is gone when
        // they run. One iteration in five repetitions gives five separate times to take the median
        // of.
        for (const auto& [name, command] : commands)
            benchmark::RegisterBenchmark(name.c_str(),
                                         [cmd = "cd " + dir + " && " + command](benchmark::State& st) {
                                             for (auto _ : st) run_shell(st, cmd);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(5)
                ->UseRealTime();
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);

    auto& m = collector.median_ms;
    std::printf("\nmedians of the repetitions; the browser: medians of 3 loads, 8 keystrokes each\n");
    std::printf("%8s %10s %10s %7s %10s %10s %10s %12s\n", "records", "page", "csv", "ratio", "page size", "csv size",
                "shown", "keystroke");
    for (int n : sizes) {
        const std::string tag = " " + std::to_string(n);
        const fs::path dir = folder_of(n);
        // A name with no median, after a failure or a filter, reads as 0 here, and the table then
        // shows 0 for the ratio if the CSV time is missing.
        const double html_ms = m["carledger-html" + tag], csv_ms = m["carledger-csv export" + tag];
        std::map<std::string, double> t;
        // Times the page left by the last repetition. Without the browser or the page the map
        // stays empty and its columns print as 0.
        if (browser && fs::exists(dir / "page.html")) t = page_timing(dir / "page.html");
        std::printf("%8d %7.0f ms %7.0f ms %6.2fx %7.1f MB %7.1f MB %7.0f ms %6.1f ms (max %.0f)\n", n, html_ms, csv_ms,
                    csv_ms > 0 ? html_ms / csv_ms : 0.0,
                    fs::exists(dir / "page.html") ? fs::file_size(dir / "page.html") / 1e6 : 0.0,
                    fs::exists(dir / "roster.csv") ? fs::file_size(dir / "roster.csv") / 1e6 : 0.0, t["shown_ms"],
                    t["keystroke_ms"], t["keystroke_max_ms"]);
    }
    std::printf("targets: page within 2x of csv; at 100,000 records shown within 2000 ms, a keystroke under 100 ms\n");
    // Only the working folders go; the cached rosters stay for the next run. This must wait until
    // the table has read the sizes and timed the pages.
    for (int n : sizes) fs::remove_all(folder_of(n));
    benchmark::Shutdown();
    return 0;
}
