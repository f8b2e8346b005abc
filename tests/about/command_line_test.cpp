/*
 * Checks how the executables answer the standard options, what their version text contains and how
 * a wrong command line is reported. The option tests mostly go through answer(), which collects
 * the status and both output streams of one call. The others pass their own streams, so that a
 * failing output or the exact error text can be examined.
 */
#include "about/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

namespace {

struct Answer {
    // Empty means the option was not handled and the caller goes on; that differs from 0, which
    // means it was answered successfully.
    std::optional<int> status;
    std::string out, err;
};

Answer answer(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    Answer a;
    a.status = about::standard_option("carledger-test", "HELP\n", args, out, err);
    a.out = out.str();
    a.err = err.str();
    return a;
}

TEST(StandardOptionTest, AnswersTheFirstOfHelpAndVersionWherever) {
    const std::string version = about::version_text("carledger-test");
    // Position does not matter, but order does: for export --version --help the version is printed
    // and the help is not.
    struct Case {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"--help"}, "HELP\n"},
        {{"-h"}, "HELP\n"},
        {{"--version"}, version},
        {{"export", "--version", "--help"}, version},
        {{"import", "ROSTER", "--help"}, "HELP\n"},
    };
    for (const Case& c : cases) {
        Answer a = answer(c.args);
        EXPECT_EQ(a.status, 0) << c.args.front();
        EXPECT_EQ(a.out, c.out) << c.args.front();
        EXPECT_EQ(a.err, "");
    }
}

TEST(StandardOptionTest, LeavesEveryOtherCommandLineToTheExecutable) {
    // Near misses must not match: a longer word, two short options run together, and an option
    // with a value attached.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"export"}, {"--helpful"}, {"-hv"}, {"--version=2"}, {"-o", "x.html"}}) {
        Answer a = answer(args);
        EXPECT_FALSE(a.status.has_value()) << (args.empty() ? "" : args.front());
        EXPECT_EQ(a.out + a.err, "");
    }
}

TEST(StandardOptionTest, AnOutputThatFailsEndsWithOne) {
    // The base class has no buffer, so the first character written goes to overflow, whose eof
    // makes the stream fail.
    struct Full : std::streambuf {
        int overflow(int) override { return traits_type::eof(); }
    } full;
    std::ostream out(&full);
    std::ostringstream err;
    EXPECT_EQ(about::standard_option("carledger-test", "HELP\n", {"--help"}, out, err), 1);
    EXPECT_EQ(err.str(), "carledger-test: cannot write to standard output\n");
}

TEST(VersionTextTest, NamesTheProgramTheCompanionsAndTheLibraries) {
    std::string program = about::version_text("carledger");
    std::string companion = about::version_text("carledger-csv");
    EXPECT_EQ(program.substr(0, program.find('\n')), "carledger 1.1");
    EXPECT_EQ(companion.substr(0, companion.find('\n')), "carledger-csv (carledger) 1.1");
    // From the first newline on, both texts must agree: the name line alone depends on the
    // executable.
    EXPECT_EQ(program.substr(program.find('\n')), companion.substr(companion.find('\n')));
    // Three lines: the name, then each library with a dotted version.
    std::istringstream lines(program);
    std::string line;
    std::vector<std::string> words;
    // Each line is reduced to its first word and whether it has a dot, so the test holds whichever
    // library versions are installed.
    while (std::getline(lines, line))
        words.push_back(line.substr(0, line.find(' ')) + " " + (line.find('.') != std::string::npos ? "x.y" : "?"));
    EXPECT_EQ(words, (std::vector<std::string>{"carledger x.y", "SQLite x.y", "ncurses x.y"})) << program;
    EXPECT_EQ(program.back(), '\n');
}

TEST(WrongCommandLineTest, ShowsControlCharactersAsCodesInOneLine) {
    // clang-format off
    struct Case {
        // Some literals below are split after a hex escape, because a following 2 or B would be
        // read as another digit of it. The bytes C2 9B are one control character, U+009B, and
        // become one code, while the accented letter and U+00A0 pass unchanged.
        std::string problem, shown;
    } cases[] = {
        {"unknown option --x", "unknown option --x"},
        {"unknown option \x1b]2;t\x07", "unknown option U+001B]2;tU+0007"},
        {"two\nlines\r", "twoU+000AlinesU+000D"},
        {"del \x7f", "del U+007F"},
        {"csi \xc2\x9b" "2J", "csi U+009B2J"},
        {"QU\xc3\x89" "BEC \xc2\xa0", "QU\xc3\x89" "BEC \xc2\xa0"},
    };
    // clang-format on
    for (const Case& c : cases) {
        std::ostringstream err;
        EXPECT_EQ(about::wrong_command_line("carledger", c.problem, "Usage: carledger\n", err), 2);
        EXPECT_EQ(err.str(), "carledger: " + c.shown + "\nUsage: carledger\n");
    }
}

TEST(WrongCommandLineTest, CutsALongProblemBetweenCharacters) {
    // The units take one, two and three bytes, so a cut at a fixed byte count could fall inside a
    // character.
    for (const std::string& unit : {std::string("x"), std::string("\xc3\x89"), std::string("\xe2\x94\x80")}) {
        std::string problem = "unknown option --";
        while (problem.size() < 100000) problem += unit;
        std::ostringstream err;
        about::wrong_command_line("carledger", problem, "", err);
        std::string line = err.str();
        // The 210 bytes bound the shown problem; the program name, colon, space and newline are
        // counted apart.
        EXPECT_LE(line.size(), std::string("carledger: \n").size() + 210);
        EXPECT_EQ(line.back(), '\n');
        line.pop_back();
        EXPECT_EQ(line.substr(line.size() - unit.size()), unit);  // no character cut in two
    }
}

}  // namespace
