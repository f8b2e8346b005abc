// Writing records: add, put and delete with their errors and current-record
// rules, the record number that refuses duplicates, notes travelling with
// their record, clearing the buffer, and what the file holds afterwards.
#include "record_folder.h"

namespace records::test {
namespace {

// Each test starts on an empty, open ROSTER.DAT. It puts values in the shared buffer ROS, calls an
// operation on ROSTER() and checks error_code() and position(), then rereads the file through
// contents() or looks at the stored rows through on_disk(). Both of these move the file, so checks
// on the current record come before them.
class Writing : public RecordFolder {
protected:
    void SetUp() override {
        // The base class makes the fresh folder, so it has to run before create() writes a file
        // into the current one.
        RecordFolder::SetUp();
        create(ROSTER());
    }
    // Fills the buffer without writing it. Clearing first leaves fields not named here blank, such
    // as PROMFGR, whatever the last read put there.
    static void fill(int number, const char* paint, const char* notes) {
        ROSTER().clear();
        ROS.RECORDNUMBER.units = number;
        ROS.MODROAD = "ATSF";
        ROS.MODPAINT = paint;
        ROS.NOTES = notes;
        ROS.COST.units = 12345;  // 123.45
        // A negative amount, so that the sign is tested on its way to the column too.
        ROS.CURRENTVALUE.units = -50;
    }
    // The ASSERT ends this helper, not the test that called it; a failed add is reported and the
    // test goes on.
    static void add(int number, const char* paint, const char* notes = "") {
        fill(number, paint, notes);
        ROSTER().add();
        ASSERT_EQ(error_code(), 0) << error_text();
    }
    // Every record in record number order as "number:paint/notes".
    static std::string contents() {
        // Reads through the file's own operations, so it overwrites ROS and changes the current
        // record. An empty file gives an empty string, and a failed read ends the text with its
        // error code, so that no expected text matches it.
        std::string s;
        ROSTER().set(ROS_AUTONUMBER);
        while (!ROSTER().eof()) {
            ROSTER().next();
            if (error_code() != 0) return s + "error " + std::to_string(error_code());
            s += (s.empty() ? "" : " ") + std::to_string(ROS.RECORDNUMBER.units) + ":" + ROS.MODPAINT.clip() + "/" +
                 ROS.NOTES.clip();
        }
        return s;
    }
    // The first column of the rows a query finds, joined with blanks. The files are closed first
    // because query() opens the database with plain SQLite. Afterwards ROSTER alone is open again,
    // with no current record.
    static std::string on_disk(const std::string& select) {
        close_all();
        std::string s;
        for (const std::string& v : query("ROSTER.DAT", select)) s += (s.empty() ? "" : " ") + v;
        ROSTER().open();
        // EXPECT, since an ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(error_code(), 0);
        return s;
    }
};

TEST_F(Writing, AddMakesTheRecordCurrentAtPositionsFromOne) {
    add(10, "Red", "first");
    EXPECT_EQ(ROSTER().position(), 1);
    add(20, "Blue");
    EXPECT_EQ(ROSTER().position(), 2);
    EXPECT_EQ(error_text(), "");
    EXPECT_EQ(contents(), "10:Red/first 20:Blue/");
}

TEST_F(Writing, ADuplicateRecordNumberIsRefusedAndNothingIsWritten) {
    add(10, "Red", "first");
    // Counts both tables, here "1,1", so that a notes row left behind by the refused add would
    // show as "1,2".
    std::string before = on_disk("SELECT count(*) || ',' || (SELECT count(*) FROM notes) FROM records");
    fill(10, "Green", "second");
    ROSTER().add();
    EXPECT_EQ(error_code(), 40);
    EXPECT_EQ(error_text(), "CREATES DUPLICATE KEY");
    EXPECT_EQ(on_disk("SELECT count(*) || ',' || (SELECT count(*) FROM notes) FROM records"), before);
    EXPECT_EQ(contents(), "10:Red/first");
}

TEST_F(Writing, LookupFilesAcceptRepeatedValues) {
    // The fixture creates just the roster; another file has to be created by the test that uses
    // it.
    create(SCALES());
    for (int i = 0; i < 2; ++i) {
        SCA.SCALE = "HO";
        SCALES().add();
        EXPECT_EQ(error_code(), 0);
        EXPECT_EQ(SCALES().position(), i + 1);
    }
}

TEST_F(Writing, PutRewritesTheCurrentRecordAndItsNotes) {
    add(10, "Red", "old notes");
    add(20, "Blue");
    // The get fills the buffer with record 1, so the put changes the two fields set below and
    // writes the others back as they were.
    ROSTER().get(1);
    ROS.MODPAINT = "Black";
    ROS.NOTES = "new notes";
    ROSTER().put();
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(ROSTER().position(), 1);
    EXPECT_EQ(contents(), "10:Black/new notes 20:Blue/");

    // Its own record number is no duplicate; another record's is.
    ROSTER().get(2);
    // Record 2 is current and holds number 20; 10 belongs to record 1. The new paint would show in
    // contents() if the refused put had written part of the record.
    ROS.RECORDNUMBER.units = 10;
    ROS.MODPAINT = "Green";
    ROSTER().put();
    EXPECT_EQ(error_code(), 40);
    EXPECT_EQ(contents(), "10:Black/new notes 20:Blue/");
}

TEST_F(Writing, PutAndDeleteNeedACurrentRecord) {
    add(10, "Red", "notes");
    struct Case {
        const char* what;
        void (*lose_current)();
    };
    // The cases run in turn on the same file, so each has to leave record 10 as its one record,
    // which the contents() check at the end of the loop confirms.
    const Case cases[] = {
        {"after a failed get by position", [] { ROSTER().get(7); }},
        {"after get by position 0", [] { ROSTER().get(0); }},
        {"after a failed get by key",
         [] {
             // A get by key looks for the value in the buffer, and no record has number 99.
             ROS.RECORDNUMBER.units = 99;
             ROSTER().get(ROS_AUTONUMBER);
         }},
        {"after a failed next",
         [] {
             // With one record in the file the first next() reads it and the second finds nothing
             // more.
             ROSTER().set(ROS_AUTONUMBER);
             ROSTER().next();
             ROSTER().next();
         }},
        {"after open",
         [] {
             ROSTER().close();
             ROSTER().open();
         }},
        {"after delete",
         [] {
             // The buffer still holds record 10 from contents(), so it needs another number to be
             // added. Deleting that record leaves the file as before, with nothing current.
             ROS.RECORDNUMBER.units = 11;
             ROSTER().add();
             ROSTER().remove();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.lose_current();
        EXPECT_EQ(ROSTER().position(), 0);
        // Makes a put that went through by mistake visible in contents().
        ROS.MODPAINT = "Changed";
        ROSTER().put();
        EXPECT_EQ(error_code(), 33);
        EXPECT_EQ(error_text(), "RECORD NOT AVAILABLE");
        ROSTER().remove();
        EXPECT_EQ(error_code(), 33);
        EXPECT_EQ(contents(), "10:Red/notes");
    }
}

TEST_F(Writing, DeleteTakesTheNotesAlong) {
    add(10, "Red", "ten");
    add(20, "Blue", "twenty");
    ROSTER().get(1);
    ROSTER().remove();
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(ROSTER().position(), 0);
    EXPECT_EQ(contents(), "20:Blue/twenty");
    // Record 20 keeps position 2 after the delete: positions are not renumbered, and so position 1
    // is not found below.
    EXPECT_EQ(on_disk("SELECT position || '=' || NOTES FROM notes"), "2=twenty");
    ROSTER().get(1);
    EXPECT_EQ(error_code(), 35);
}

TEST_F(Writing, NotesAreReadWithTheRecordByEveryRead) {
    add(10, "Red", "ten");
    add(20, "Blue", "");
    struct Read {
        const char* what;
        void (*read)();
        const char* notes;
    };
    const Read reads[] = {
        {"get by position", [] { ROSTER().get(1); }, "ten"},
        {"get by position, blank notes", [] { ROSTER().get(2); }, ""},
        {"get by key",
         [] {
             ROS.RECORDNUMBER.units = 10;
             ROSTER().get(ROS_AUTONUMBER);
         },
         "ten"},
        {"next",
         [] {
             ROSTER().set(ROS_AUTONUMBER);
             ROSTER().next();
         },
         "ten"},
        {"previous",
         [] {
             // After set() by key alone, next() starts at the first record and previous() at the
             // last, here record 20 with its blank notes.
             ROSTER().set(ROS_AUTONUMBER);
             ROSTER().previous();
         },
         ""},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.what);
        // Blank notes have no row in the notes table, so a read must blank the field itself;
        // otherwise this text would stay beside the wrong record.
        ROS.NOTES = "left over";
        r.read();
        EXPECT_EQ(error_code(), 0);
        EXPECT_EQ(ROS.NOTES.clip(), r.notes);
    }
}

TEST_F(Writing, GetByAPositionWithoutARecordReadsNothing) {
    add(10, "Red", "ten");
    add(20, "Blue", "twenty");
    add(30, "Green", "thirty");
    // Deleting the middle one of three leaves a gap at position 2, while 3 remains the last
    // position.
    ROSTER().get(2);
    ROSTER().remove();
    struct Case {
        const char* what;
        std::int64_t position;
    };
    const Case cases[] = {
        {"position 0", 0},
        {"past the last record", 4},
        {"a deleted record", 2},
        {"a negative position", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes a record current before each case, so that position() falling to 0 is the failed
        // get's doing. It also puts number 30 in the buffer, which must still be there afterwards.
        ROSTER().get(3);
        ASSERT_EQ(ROSTER().position(), 3);
        ROS.MODPAINT = "in the buffer";
        ROS.NOTES = "notes in the buffer";
        ROSTER().get(c.position);
        EXPECT_EQ(error_code(), 35);
        EXPECT_EQ(error_text(), "RECORD NOT FOUND");
        EXPECT_EQ(ROSTER().position(), 0);
        EXPECT_EQ(ROS.MODPAINT.clip(), "in the buffer");
        EXPECT_EQ(ROS.NOTES.clip(), "notes in the buffer");
        EXPECT_EQ(ROS.RECORDNUMBER.units, 30);
    }
}

TEST_F(Writing, FieldsAreColumnsAndDecimalsAreCents) {
    add(10, "Red", "ten");
    add(20, "Blue");
    // In SQLite, joining NULL to a text gives NULL, so the whole row would read "NULL" if the
    // blank PROMFGR were stored that way. It is an empty text, and other texts are stored without
    // their trailing blanks.
    EXPECT_EQ(on_disk("SELECT RECORDNUMBER || '|' || MODROAD || '|' || MODPAINT || '|' || COST || '|' || "
                      "CURRENTVALUE || '|' || PROMFGR || '|' || position FROM records ORDER BY position"),
              "10|ATSF|Red|12345|-50||1 20|ATSF|Blue|12345|-50||2");
    EXPECT_EQ(on_disk("SELECT position || '=' || NOTES FROM notes"), "1=ten");  // blank notes take no row
}

TEST_F(Writing, ClearSetsBlankLowOrHighValuesIncludingTheNotes) {
    struct Case {
        ClearTo how;
        char text;
        std::int64_t number, pro_number, cost, value;
    };
    // Numbers go to the ends of their digits, counted in units: COST runs from -9999999 to
    // 9999999, which is -99999.99 to 99999.99.
    const Case cases[] = {
        {ClearTo::Blank, ' ', 0, 0, 0, 0},
        {ClearTo::Low, '\0', -99999, -9999999999999, -9999999, -999999999},
        {ClearTo::High, '\xFF', 99999, 9999999999999, 9999999, 999999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.how));
        fill(5, "Red", "notes");
        ROSTER().clear(c.how);
        // str() gives the field at full width, so each of its characters is compared, not just the
        // start.
        EXPECT_EQ(ROS.PROMFGR.str(), std::string(20, c.text));
        EXPECT_EQ(ROS.CATEGORY.str(), std::string(30, c.text));
        EXPECT_EQ(ROS.NOTES.str(), std::string(180, c.text));
        EXPECT_EQ(ROS.RECORDNUMBER.units, c.number);
        EXPECT_EQ(ROS.PRONUMBER.units, c.pro_number);
        EXPECT_EQ(ROS.MODNUMBER.units, c.pro_number);
        EXPECT_EQ(ROS.COST.units, c.cost);
        EXPECT_EQ(ROS.CURRENTVALUE.units, c.value);
    }
    // RRCAT was never created in this test: clearing works on the buffer and needs no open file.
    RRCAT().clear(ClearTo::High);
    EXPECT_EQ(CAT.CATEGORY.str(), std::string(30, '\xFF'));
}

TEST_F(Writing, LowAndHighValuesOrderBeforeAndAfterEveryRecord) {
    add(1, "Red");
    ROSTER().clear(ClearTo::Low);
    // Positions by the key values in the buffer. Low values land before the one record, so nothing
    // lies behind and a record lies ahead; high values below give the reverse.
    ROSTER().set_by_value(ROS_STANDARD);
    EXPECT_TRUE(ROSTER().bof());
    EXPECT_FALSE(ROSTER().eof());
    ROSTER().clear(ClearTo::High);
    ROSTER().set_by_value(ROS_STANDARD);
    EXPECT_TRUE(ROSTER().eof());
    EXPECT_FALSE(ROSTER().bof());
}

TEST_F(Writing, OnlyOperationsThatTouchTheFileSetTheError) {
    add(1, "Red");
    // Leaves error 35 behind as a marker, which the calls up to read_cache() must not change and
    // set() must reset to 0.
    ROSTER().get(0);
    ASSERT_EQ(error_code(), 35);
    EXPECT_EQ(ROSTER().name(), "ROSTER.DAT");
    ROSTER().clear();
    ROSTER().position();
    ROSTER().eof();
    ROSTER().bof();
    ROSTER().read_cache(ROS_STANDARD, 0.25);
    EXPECT_EQ(error_code(), 35);
    EXPECT_EQ(error_text(), "RECORD NOT FOUND");
    ROSTER().set(ROS_STANDARD);
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(error_text(), "");
}

TEST_F(Writing, ErrorTexts) {
    // clang-format off
    const std::pair<int, const char*> texts[] = {
        {0, ""}, {2, "FILE NOT FOUND"}, {3, "PATH NOT FOUND"}, {4, "TOO MANY OPEN FILES"}, {5, "ACCESS DENIED"},
        {33, "RECORD NOT AVAILABLE"}, {35, "RECORD NOT FOUND"}, {38, "INVALID KEY FILE"},
        {40, "CREATES DUPLICATE KEY"}, {42, "INVALID KEY DECLARATION"}, {46, "KEY FILE MUST BE REBUILT"},
        {47, "INVALID RECORD DECLARATION"}, {60, "INVALID MEMO FILE"}, {73, "MEMO FILE NOT FOUND"},
        {74, "UNKNOWN ERROR"}, {200, "UNKNOWN ERROR"},
    };
    // clang-format on
    for (const auto& [code, text] : texts) EXPECT_EQ(error_text_of(code), text) << code;
    for (File f : {File::RRCAT, File::ROSTER, File::SCALES, File::ROADNAME}) EXPECT_FALSE(file(f).name().empty());
    EXPECT_EQ(RRCAT().name() + SCALES().name() + ROADNAME().name(), "RRCAT.DATSCALES.DATROADNAME.DAT");
}

}  // namespace
}  // namespace records::test
