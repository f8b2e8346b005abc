// The type-ahead locator of the roster tables: a burst of typing positions
// the file once, slow typing after each key; what the locator line shows and
// where the cursor stands; its length; Backspace, other keys, small letters,
// text beyond the last record, Esc and F1. MODROADTABLE (11 rows) opens at
// screen row 2, column 1: its page rows are screen rows 7-17, the marks at
// column 5, the road number at column 47, the locator at row 4, column 54.
#include <ostream>
#include <string>
#include <vector>

#include "kit/request.h"
#include "records/record_file.h"
#include "roster/roster_tables.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "table_fixture.h"

namespace roster_test {
namespace {

namespace keys = screen::keys;

// Types into the locator of a roster table under a scripted clock and checks the text shown, the
// cursor, the highlighted record and how often the file was positioned. SetUp fills the roster
// that the tests share; a test then queues keys, pauses and checkpoints and calls run(), which
// carries them out. Positionings are counted from the checkpoint made by mark() up to the one that
// calls seeks(). Most tests use MODROADTABLE, and the parameterized ones at the end go through the
// other tables that have a locator.
class Locator : public RosterTest {
protected:
    // The 39 cars are chosen for the searches: SP and SPS share their start, UP has a negative
    // road number, and WP has twelve cars, one more than a page holds. Changing them shifts the
    // pages the tests expect. Only the first entry names std::tuple; the others take their type
    // from it.
    void SetUp() override {
        RosterTest::SetUp();
        // clang-format off
        for (auto [road, first, last] : {std::tuple{"ATSF", 1, 5}, {"BN", 1, 5}, {"CB&Q", 1, 3}, {"SP", 1, 5},
                                         {"SPS", 1, 2}, {"UP", -5, -5}, {"UP", 0, 5}, {"WP", 1, 12}})
            for (int n = first; n <= last; ++n) add(Car{.road = road, .number = n});
        // clang-format on
    }
    // The MODROADTABLE page as "MARKS/number", the highlighted row starred.
    std::string rows() const {
        std::string out;
        for (int i = 0; i < 11; ++i) {
            std::string marks = trim(h.text(7 + i, 5, 6));
            if (marks.empty()) break;
            // The bar is looked for at column 4, left of the marks, and puts the star before the
            // row's marks.
            out += (out.empty() ? "" : " ") + std::string(h.attr(7 + i, 4) == BAR ? "*" : "") + marks + "/" +
                   trim(h.text(7 + i, 47, 12));
        }
        return out;
    }
    std::string located() const { return modroad_located(); }  // the highlighted row
    std::string locator_text() const { return h.text(4, 54, 6); }
    long seeks_from_here = 0;
    // Returns a checkpoint instead of reading the counter at once, because the script is written
    // before the table runs. Taken when the script gets there, the count already includes the
    // positionings made to open the first page.
    std::function<void()> mark() {
        return [this] { seeks_from_here = counted()->seeks(); };
    }
    long seeks() const { return counted()->seeks() - seeks_from_here; }
    // The fixture's counted() is not const, while seeks() and the checks are; the cast bridges
    // that without changing anything. The pointer starts out null, so use it from a checkpoint
    // while the table runs.
    tables_test::CountingFile* counted() const { return const_cast<Locator*>(this)->RosterTest::counted(); }
};

// Eleven rows: five ATSF, five BN and the first CB&Q.
const std::string FIRST_PAGE = "*ATSF/1 ATSF/2 ATSF/3 ATSF/4 ATSF/5 BN/1 BN/2 BN/3 BN/4 BN/5 CB&Q/1";

struct TypingCase {
    const char* name;
    std::function<void(harness::Harness&)> typing;
    std::string locator;  // what the locator line shows afterwards
    std::string located;  // the highlighted row
    // Counts only what the typing causes, as the case starts from mark().
    int positionings;
    bool top;  // the located record is the top row
};

// Lets the test framework print the case's name in a failure message instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const TypingCase& c) { return os << c.name; }

// Typing S alone already finds SP/1, as SP does, so only the number of positionings tells a burst
// from slow typing: one for both letters together, two when more than 50 hundredths lie between
// them. "SPA" sorts after SP and before SPS, hence SPS/1. "ABCDEF" sorts before ATSF, hence
// ATSF/1; the G typed later finds the field full and is dropped, yet it starts a second
// positioning. Small letters stay small on the screen and count as capitals in the search.
const std::vector<TypingCase> TYPING = {
    {"BurstPositionsOnce", [](harness::Harness& h) { h.type("SP"); }, "SP    ", "SP/1", 1, true},
    {"SlowKeysPositionAfterEach", [](harness::Harness& h) { h.type("S").pause(60).type("P"); }, "SP    ", "SP/1", 2,
     true},
    // The pause is over when more than 50 hundredths have passed.
    {"KeyAfter49HundredthsJoinsTheBurst", [](harness::Harness& h) { h.type("S").pause(49).type("P"); }, "SP    ",
     "SP/1", 1, true},
    {"KeyAfter50HundredthsJoinsTheBurst", [](harness::Harness& h) { h.type("S").pause(50).type("P"); }, "SP    ",
     "SP/1", 1, true},
    {"KeyAfter51HundredthsFollowsAPositioning", [](harness::Harness& h) { h.type("S").pause(51).type("P"); }, "SP    ",
     "SP/1", 2, true},
    {"FourCharactersInABurst", [](harness::Harness& h) { h.type("CB&Q"); }, "CB&Q  ", "CB&Q/1", 1, true},
    {"SmallLettersAsCapitals", [](harness::Harness& h) { h.type("sp"); }, "sp    ", "SP/1", 1, true},
    {"BetweenTwoMarksFindsTheNext", [](harness::Harness& h) { h.type("SPA"); }, "SPA   ", "SPS/1", 1, true},
    // The other key fields are at their lowest: a negative road number comes first.
    {"FindsTheFirstRoadNumberOfTheMarks", [](harness::Harness& h) { h.type("UP"); }, "UP    ", "UP/-5", 1, true},
    {"BackspaceInTheBurstTakesTheLastCharacterOff",
     [](harness::Harness& h) { h.type("SPX").key(screen::keys::BACKSPACE); }, "SP    ", "SP/1", 1, true},
    {"SeventhCharacterIsNotAddedButPositionsAgain", [](harness::Harness& h) { h.type("ABCDEF").pause(60).type("G"); },
     "ABCDEF", "ATSF/1", 2, true},
    {"BackspaceWithNothingTypedChangesNothing", [](harness::Harness& h) { h.key(screen::keys::BACKSPACE); }, "      ",
     "ATSF/1", 0, true},
};

class LocatorTyping : public Locator, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(LocatorTyping, PositionsOnTheFirstRecordAtOrAfterTheText) {
    const TypingCase& c = GetParam();
    // Must be queued before the typing, or the positionings that open the table would be counted
    // too.
    h.checkpoint(mark());
    c.typing(h);
    h.checkpoint([&] {
         EXPECT_EQ(locator_text(), c.locator);
         EXPECT_EQ(located(), c.located) << rows();
         EXPECT_EQ(seeks(), c.positionings);
         if (c.top) {
             EXPECT_EQ(rows().substr(0, 1), "*") << rows();
         }
         // The cursor follows the text: after "CB&Q" it is at 54 + 4 = 58, and with all six
         // characters in place at 60.
         const int typed = static_cast<int>(trim(c.locator).size());
         EXPECT_TRUE(h.cursor().visible);
         EXPECT_EQ(h.cursor().row, 4);
         EXPECT_EQ(h.cursor().col, 54 + typed) << "just after the typed characters";
     }).key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    // Neither the dropped seventh character nor Backspace on an empty locator beeps.
    EXPECT_EQ(h.beeps(), 0);
}

// The framework makes each case's name part of the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(MODROADTABLE, LocatorTyping, ::testing::ValuesIn(TYPING),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Locator, OpensOnTheFirstPageWithTheCursorAtTheLocator) {
    h.checkpoint([&] {
         EXPECT_EQ(rows(), FIRST_PAGE);
         EXPECT_EQ(locator_text(), "      ");
         EXPECT_TRUE(h.cursor().visible);
         EXPECT_EQ(h.cursor().row, 4);
         EXPECT_EQ(h.cursor().col, 54);
     }).key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
}

// No marks sort at or after ZZ. The last page is WP/2 to WP/12, since the twelve WP cars are one
// too many for eleven rows.
TEST_F(Locator, TextBeyondTheLastMarksShowsTheLastPageWithTheLastRecordHighlighted) {
    h.type("ZZ")
        .checkpoint([&] { EXPECT_EQ(rows(), "WP/2 WP/3 WP/4 WP/5 WP/6 WP/7 WP/8 WP/9 WP/10 WP/11 *WP/12"); })
        .key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
}

TEST_F(Locator, FindsTheTypedMarksWhateverRecordTheLastScrollLeftInTheBuffer) {
    // End, then Down at the bottom row: the buffer holds CB&Q/2 when C B & Q are typed.
    h.keys({keys::END, keys::DOWN}).checkpoint([&] { EXPECT_EQ(located(), "CB&Q/2"); });
    // The road number 2 left in the buffer must not take part in the search, or it would stop at
    // CB&Q/2 and miss CB&Q/1.
    h.type("CB&Q").checkpoint([&] { EXPECT_EQ(located(), "CB&Q/1") << rows(); }).key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
}

TEST_F(Locator, ANonCharacterKeyBlanksTheTextBeforeItActs) {
    h.type("SP").pause(60).checkpoint([&] { EXPECT_EQ(located(), "SP/1"); });
    // The page from SP/1 ends with UP/2 (five SP, two SPS, then UP/-5, UP/0, UP/1 and UP/2), so
    // the next one starts at UP/3.
    h.key(keys::PGDN)
        .checkpoint([&] {
            EXPECT_EQ(locator_text(), "      ");
            EXPECT_EQ(h.cursor().col, 54);
            EXPECT_EQ(rows(), "*UP/3 UP/4 UP/5 WP/1 WP/2 WP/3 WP/4 WP/5 WP/6 WP/7 WP/8");
        })
        .key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
}

// Thirteen records come before SP/1, and PgUp shows the nearest eleven, from ATSF/3 on. Were the
// typed text a filter, none of them could appear.
TEST_F(Locator, TheLocatorOnlyPositionsTheWholeRosterStaysBrowsable) {
    h.type("SP")
        .pause(60)
        .key(keys::PGUP)
        .checkpoint([&] { EXPECT_EQ(rows(), "*ATSF/3 ATSF/4 ATSF/5 BN/1 BN/2 BN/3 BN/4 BN/5 CB&Q/1 CB&Q/2 CB&Q/3"); })
        .key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
}

TEST_F(Locator, EscLeavesTheTableWithTheRequestItWasGiven) {
    h.type("SP").pause(60).key(keys::ESC);
    REQUEST = 7;
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    EXPECT_EQ(REQUEST, 7);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(h.text(4, 1, 80), std::string(80, ' '));
}

TEST_F(Locator, F1OnlyBeeps) {
    h.key(keys::F1)
        .checkpoint([&] {
            EXPECT_EQ(rows(), FIRST_PAGE);
            EXPECT_EQ(h.beeps(), 1);
        })
        .key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(h.script_done());
    EXPECT_TRUE(calls.empty());
}

// The pause lets the terminal wait for the keyboard or the clock instead of
// looking for a key again and again.
class IdleTerminal : public harness::ScriptedTerminal {
public:
    IdleTerminal(harness::FakeClock& clock) : ScriptedTerminal(clock), clock_(clock) {}
    int key_waiting() override {
        ++looks;
        return ScriptedTerminal::key_waiting();
    }
    // Moves the scripted clock on by the time asked for. Without that a wait would never see the
    // pause run out.
    void idle(int hundredths) override {
        ++idles;
        clock_.advance(hundredths);
    }
    int looks = 0, idles = 0;

private:
    harness::FakeClock& clock_;
};

TEST_F(Locator, ThePauseWaitsOnTheKeyboardAndTheClockWithoutSpinning) {
    IdleTerminal terminal(h.clock);
    // Puts this terminal in place of the harness's own, on the same clock and speaker, so the keys
    // are queued on it and not on h.
    screen::install(terminal, h.clock, h.speaker);
    int looks = 0, idles = 0;
    // Notes both counters once the table has opened, so that only the typing and its pause are
    // measured.
    terminal.add_checkpoint([&] { looks = terminal.looks, idles = terminal.idles; });
    for (char c : std::string("SP")) terminal.add_key(c);
    terminal.add_checkpoint([&] {
        EXPECT_EQ(located(), "SP/1");
        // Two typed letters and one pause need few looks at the keyboard; a loop that kept asking
        // until the time was up would soon pass four.
        EXPECT_LE(terminal.looks - looks, 4);
        EXPECT_GE(terminal.idles - idles, 1);
    });
    terminal.add_key(keys::ESC);
    run(roster::modroad_table());
    EXPECT_TRUE(terminal.script_done());
    // The local terminal ends with this test, so the harness's own goes back first. The checks
    // above are EXPECTs because a failing ASSERT would return before this line.
    screen::install(h.terminal, h.clock, h.speaker);
}

struct LengthCase {
    const char* name;
    const roster::RosterTableDef& (*def)();
    int row, col, length;  // the locator on the screen
};

std::ostream& operator<<(std::ostream& os, const LengthCase& c) { return os << c.name; }

class LocatorLength : public Locator, public ::testing::WithParamInterface<LengthCase> {};

// Types one Q more than fits and reads one cell more than the locator has. For MODELSCALE five are
// typed: four stand at columns 53-56, the "]" at column 57 is untouched, and the cursor stops on
// it.
TEST_P(LocatorLength, TakesItsLengthAndIgnoresOneMore) {
    const LengthCase& c = GetParam();
    h.type(std::string(static_cast<std::size_t>(c.length) + 1, 'Q'))
        .checkpoint([&] {
            EXPECT_EQ(h.text(c.row, c.col, c.length + 1), std::string(static_cast<std::size_t>(c.length), 'Q') + "]");
            EXPECT_EQ(h.cursor().col, c.col + c.length);
        })
        .key(keys::ESC);
    run(c.def());
    EXPECT_TRUE(h.script_done());
}

INSTANTIATE_TEST_SUITE_P(Tables, LocatorLength,
                         ::testing::Values(LengthCase{"MODROADTABLE", &roster::modroad_table, 4, 54, 6},
                                           LengthCase{"PROROADTABLE", &roster::proroad_table, 4, 53, 6},
                                           LengthCase{"STANDARDNAME", &roster::standardname_table, 4, 62, 6},
                                           LengthCase{"STANDARDCAT", &roster::standardcat_table, 4, 46, 30},
                                           LengthCase{"MODELSCALE", &roster::modelscale_table, 4, 53, 4},
                                           LengthCase{"MODMFGRTABLE", &roster::modmfgr_table, 4, 51, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each locator table positions on its own locator field: the one car whose
// field differs from all the others' is found by the start of that field.
struct FieldCase {
    const char* name;
    const roster::RosterTableDef& (*def)();
    const char* typed;
    int col, width;  // the located field in the page rows
    const char* expected;
};

std::ostream& operator<<(std::ostream& os, const FieldCase& c) { return os << c.name; }

class LocatorField : public Locator, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(LocatorField, IsTheFirstFieldOfTheBrowseKey) {
    const FieldCase& c = GetParam();
    // The other 39 cars share one category, scale, manufacturer and prototype road, and none has
    // the marks ZZ, so in each table this car alone answers to the typed text.
    add(Car{.road = "ZZ", .category = "TANK CAR", .scale = "N", .mfgr = "KADEE", .model = "TANK", .proroad = "AA"});
    h.type(c.typed)
        .checkpoint([&] {
            std::string found = "none";
            // The car need not be on the top row: "tank" sorts after every BOXCAR, at the end of
            // the file. All eleven page rows are therefore searched for the bar, and "none" is
            // left if no row has it.
            for (int row = 7; row <= 17; ++row)
                if (h.attr(row, c.col) == BAR) found = trim(h.text(row, c.col, c.width));
            EXPECT_EQ(found, c.expected) << h.dump();
        })
        .key(keys::ESC);
    run(c.def());
    EXPECT_TRUE(h.script_done());
}

INSTANTIATE_TEST_SUITE_P(Tables, LocatorField,
                         ::testing::Values(FieldCase{"PROROADTABLE", &roster::proroad_table, "A", 4, 6, "AA"},
                                           FieldCase{"STANDARDNAME", &roster::standardname_table, "Z", 2, 6, "ZZ"},
                                           FieldCase{"STANDARDCAT", &roster::standardcat_table, "tank", 3, 30,
                                                     "TANK CAR"},
                                           FieldCase{"MODELSCALE", &roster::modelscale_table, "N", 3, 4, "N"},
                                           FieldCase{"MODMFGRTABLE", &roster::modmfgr_table, "KAD", 2, 20, "KADEE"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace roster_test
