// The device-error window: its texts, the choices a fault offers, the keys.
#include <functional>
#include <string>

#include "harness/harness.h"
#include "screen/screen.h"

using namespace screen;
namespace keys = screen::keys;

namespace {

class DeviceErrorTest : public harness::ScreenTest {};

}  // namespace

TEST_F(DeviceErrorTest, DiskFaultShowsTheDriveTheActionAndTwoChoices) {
    // disk_error() does not return until it has an answer, so the checks and the 'r' are queued
    // before the call; the checkpoint then runs while the window is still up.
    h.checkpoint([&] {
        EXPECT_EQ(h.text(9, 14, 28), "Error on disk C: during read");
        EXPECT_EQ(h.text(10, 14, 16), "Sector not found");
        EXPECT_EQ(h.text(11, 14, 7), "Action:");
        EXPECT_EQ(h.text(11, 30, 33), "(R)etry  - After correcting error");
        EXPECT_EQ(h.text(12, 30, 28), "(A)bort  - End this program!");
        // Row 13 is where the printer window puts (F)ail, so ten blanks here show that a disk
        // fault gets no third choice.
        EXPECT_EQ(h.text(13, 30, 10), std::string(10, ' '));
        EXPECT_EQ(h.attr(11, 31), blinking(on(WHITE, RED)));  // the letter blinks
        EXPECT_EQ(h.attr(11, 30), on(WHITE, RED));
        EXPECT_EQ(h.attr(12, 31), blinking(on(WHITE, RED)));
        // The corners (7, 12) and (15, 65) carry the window's colour. The shadow lies one column
        // to the right, rows 8 to 16 at column 66, and one row below, row 16 from column 14 to 66.
        EXPECT_EQ(h.attr(7, 12), on(WHITE, RED));
        EXPECT_EQ(h.attr(15, 65), on(WHITE, RED));
        EXPECT_TRUE(h.all_attr(8, 66, 9, 1, on(DARK_GREY, BLACK)));
        EXPECT_TRUE(h.all_attr(16, 14, 1, 53, on(DARK_GREY, BLACK)));
        EXPECT_TRUE(h.cursor().visible);
        EXPECT_EQ(h.cursor().row, 11);
        EXPECT_EQ(h.cursor().col, 22);
    });
    h.key('r');
    EXPECT_EQ(disk_error('C', false, FAULT_SECTOR_NOT_FOUND), DeviceAnswer::Retry);
}

TEST_F(DeviceErrorTest, DiskFaultTakesOnlyRetryAndAbort) {
    const platform::Cells before = cells();
    // 'f' and 'I' are choices of the printer window and are refused here, as are Enter and Esc:
    // four beeps, after which 'R' answers.
    h.keys({'f', 'I', keys::ENTER, keys::ESC, 'R'});
    EXPECT_EQ(disk_error('D', true, FAULT_WRITE_PROTECTED), DeviceAnswer::Retry);
    EXPECT_EQ(h.beeps(), 4);
    EXPECT_EQ(cells(), before);
    h.key('a');
    // Abort leaves by an exception instead of a return value, and the screen must be put back on
    // that way out too.
    EXPECT_THROW(disk_error('D', true, FAULT_WRITE_PROTECTED), EndProgram);
    EXPECT_EQ(cells(), before);
}

TEST_F(DeviceErrorTest, PrinterFaultOffersAllFourChoices) {
    struct Case {
        int key;
        DeviceAnswer answer;
    } cases[] = {
        {'R', DeviceAnswer::Retry}, {'f', DeviceAnswer::Fail}, {'i', DeviceAnswer::Ignore}, {'F', DeviceAnswer::Fail}};
    for (const Case& c : cases) {
        h.checkpoint([&] {
            EXPECT_EQ(h.text(9, 14, 12), "Error on PRN");
            EXPECT_EQ(h.text(10, 14, 16), "Printer off-line");
            EXPECT_EQ(h.text(13, 30, 34), "(F)ail   - Return error to program");
            EXPECT_EQ(h.text(14, 30, 33), "(I)gnore - Error is not important");
            EXPECT_EQ(h.attr(14, 31), blinking(on(WHITE, RED)));
        });
        // F1 is refused with one beep before each valid answer, which makes up the four beeps
        // counted after the loop.
        h.keys({keys::F1, c.key});
        EXPECT_EQ(device_error(h.printer.name(), FAULT_PRINTER_OFFLINE), c.answer);
    }
    EXPECT_EQ(h.beeps(), 4);
    h.key('A');
    EXPECT_THROW(device_error("PRN", FAULT_PAPER_OUT), EndProgram);
}

TEST_F(DeviceErrorTest, SavesAndRestoresRowsSevenToSixteen) {
    // A letter of its own for each row shows where a cell came from: row 6 is 'g', row 7 'h', row
    // 16 'q' and row 17 'r'.
    for (int r = 1; r <= 25; ++r) show(r, 1, std::string(80, static_cast<char>('a' + r % 26)));
    const platform::Cells before = cells();
    h.checkpoint([&] {
        EXPECT_EQ(h.text(6, 12, 55), std::string(55, 'g'));
        EXPECT_EQ(h.text(17, 1, 80), std::string(80, 'r'));
        EXPECT_EQ(h.ch(16, 12), 'q');  // the two cells left of the bottom shadow
        EXPECT_EQ(h.ch(7, 66), 'h');   // the corner right of the top border
    });
    h.key('r');
    disk_error('A', false, FAULT_NOT_READY);
    EXPECT_EQ(cells(), before);
}

// Abort ends the program with status 1, so that a script sees it; the stop
// window's Esc ends it with 0.
TEST_F(DeviceErrorTest, AbortEndsTheProgramWithStatusOne) {
    const auto status_of = [](const std::function<void()>& window) {
        try {
            window();
        } catch (const EndProgram& end) {
            return end.status;
        }
        // Reached when the window returns an answer instead of ending the program; -1 matches
        // neither of the expected statuses.
        return -1;
    };
    // One key for each window below, in the order of the calls.
    h.keys({'a', 'A', keys::ESC});
    EXPECT_EQ(status_of([] { device_error("PRN", FAULT_PRINTER_OFFLINE, "lp: No default destination"); }), 1);
    EXPECT_EQ(status_of([] { disk_error('C', true, FAULT_GENERAL); }), 1);
    EXPECT_EQ(status_of([] { stop("Cannot Open RRCAT.DAT"); }), 0);
}

TEST_F(DeviceErrorTest, TheDevicesReasonStandsOnTheBlankRowAboveIt) {
    h.checkpoint([&] {
         // The ESC and the CR in the reason take up no cell: "[0m" and "ünd" each stand one blank
         // after the word before. The 53 columns run from 13 to the right border at 65.
         EXPECT_EQ(h.utf8(8, 13, 53), " lp: café [0m ünd               " + std::string(19, ' ') + " ║");
         EXPECT_EQ(h.attr(8, 14), on(WHITE, RED));
         EXPECT_EQ(h.text(9, 14, 12), "Error on PRN");
         EXPECT_EQ(h.text(10, 14, 16), "Printer off-line");
     }).key('i');
    EXPECT_EQ(device_error("PRN", FAULT_PRINTER_OFFLINE, "lp: caf\xC3\xA9 \x1B[0m\r \xC3\xBCnd\x7F\xC2\x9B\n"),
              DeviceAnswer::Ignore);
    // Without a reason the row stays blank, as before.
    h.checkpoint([&] { EXPECT_EQ(h.text(8, 13, 52), std::string(52, ' ')); }).key('i');
    device_error("PRN", FAULT_PRINTER_OFFLINE);
}
