// Positioning and sequential reading: the set variants, next and previous
// after them, the look-ahead flags, skip, and reading on across writes.
#include <functional>

#include "record_folder.h"

namespace records::test {
namespace {

class Positioning : public RecordFolder {
protected:
    void SetUp() override {
        RecordFolder::SetUp();
        create(RRCAT());
        // Positions 1-5; CAT:RRCATEGORY order is
        // Auto Rack@4, Box Car@1, BOX CAR@2, Caboose@3, Tank@5.
        for (const char* v : {"Box Car", "BOX CAR", "Caboose", "Auto Rack", "Tank"}) add(v);
    }
    static void add(const char* v) {
        CAT.CATEGORY = v;
        RRCAT().add();
        ASSERT_EQ(error_code(), 0) << error_text();
    }
    // What a read left: "value@position", or "33" when it read nothing.
    static std::string read(void (RecordFile::*step)()) {
        CAT.CATEGORY = "(unchanged)";
        (RRCAT().*step)();
        if (error_code() != 0) {
            EXPECT_EQ(CAT.CATEGORY.clip(), "(unchanged)");
            EXPECT_EQ(RRCAT().position(), 0);
            return std::to_string(error_code());
        }
        return CAT.CATEGORY.clip() + "@" + std::to_string(RRCAT().position());
    }
    static std::string next() { return read(&RecordFile::next); }
    static std::string previous() { return read(&RecordFile::previous); }
    // Every record from the current position on, trusting end of file.
    static std::string rest_forward() {
        std::string s;
        while (!RRCAT().eof()) s += (s.empty() ? "" : " ") + next();
        return s;
    }
    static std::string rest_backward() {
        std::string s;
        while (!RRCAT().bof()) s += (s.empty() ? "" : " ") + previous();
        return s;
    }
};

struct SetCase {
    const char* what;
    std::function<void()> set;
    const char* next;      // what a next after the set reads
    const char* previous;  // what a previous after the same set reads
    bool eof, bof;         // the flags right after the set
};

void by_value(const char* v) {
    CAT.CATEGORY = v;
    RRCAT().set_by_value(CAT_RRCATEGORY);
}
void by_value_pos(const char* v, std::int64_t pos) {
    CAT.CATEGORY = v;
    RRCAT().set_by_value(CAT_RRCATEGORY, pos);
}

TEST_F(Positioning, EverySetThenNextOrPreviousReadsWhatTheSetPromises) {
    const SetCase cases[] = {
        {"by key, whatever the buffer holds",
         [] {
             CAT.CATEGORY = "Tank";
             RRCAT().set(CAT_RRCATEGORY);
         },
         "Auto Rack@4", "Tank@5", false, false},
        {"by value equal to two records, other case", [] { by_value("box car"); }, "Box Car@1", "Box Car@1", false,
         false},
        {"by value between records", [] { by_value("BOX"); }, "Box Car@1", "Auto Rack@4", false, false},
        {"by value before every record", [] { by_value("A"); }, "Auto Rack@4", "33", false, true},
        {"by value beyond every record", [] { by_value("ZZZ"); }, "33", "Tank@5", true, false},
        {"by value and position of the second equal record", [] { by_value_pos("BOX CAR", 2); }, "BOX CAR@2",
         "BOX CAR@2", false, false},
        {"by value and position, other case", [] { by_value_pos("box car", 1); }, "Box Car@1", "Box Car@1", false,
         false},
        {"by value and a position that is not there", [] { by_value_pos("BOX CAR", 3); }, "Caboose@3", "BOX CAR@2",
         false, false},
        {"by value and the position of another value's record", [] { by_value_pos("CABOOSE", 5); }, "Tank@5",
         "Caboose@3", false, false},
        {"by value and position 0 acts as by value", [] { by_value_pos("BOX CAR", 0); }, "Box Car@1", "Box Car@1",
         false, false},
        {"by value and position of the last record", [] { by_value_pos("TANK", 5); }, "Tank@5", "Tank@5", false, false},
        {"by value and position past the last record", [] { by_value_pos("TANK", 6); }, "33", "Tank@5", true, false},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_EQ(error_code(), 0);
        EXPECT_EQ(RRCAT().eof(), c.eof);
        EXPECT_EQ(RRCAT().bof(), c.bof);
        EXPECT_EQ(next(), c.next);
        c.set();
        EXPECT_EQ(previous(), c.previous);
    }
}

TEST_F(Positioning, ReadsContinueFromTheRecordASetByValueAndPositionFound) {
    by_value_pos("BOX CAR", 2);
    EXPECT_EQ(next(), "BOX CAR@2");
    EXPECT_EQ(rest_forward(), "Caboose@3 Tank@5");
    by_value_pos("BOX CAR", 2);
    EXPECT_EQ(previous(), "BOX CAR@2");
    EXPECT_EQ(rest_backward(), "Box Car@1 Auto Rack@4");
}

TEST_F(Positioning, FlagsAreSetByTheReadOfTheLastAndFirstRecord) {
    RRCAT().set(CAT_RRCATEGORY);
    EXPECT_EQ(rest_forward(), "Auto Rack@4 Box Car@1 BOX CAR@2 Caboose@3 Tank@5");
    EXPECT_TRUE(RRCAT().eof());
    EXPECT_FALSE(RRCAT().bof());
    EXPECT_EQ(next(), "33");  // buffer still holds Tank: checked by read()
    EXPECT_EQ(error_text(), "RECORD NOT AVAILABLE");
    EXPECT_TRUE(RRCAT().eof());
    EXPECT_EQ(previous(), "Tank@5");  // a failed next leaves the file past its end

    RRCAT().set(CAT_RRCATEGORY);
    EXPECT_EQ(rest_backward(), "Tank@5 Caboose@3 BOX CAR@2 Box Car@1 Auto Rack@4");
    EXPECT_TRUE(RRCAT().bof());
    EXPECT_FALSE(RRCAT().eof());
    EXPECT_EQ(previous(), "33");
    EXPECT_EQ(next(), "Auto Rack@4");
    EXPECT_TRUE(RRCAT().bof());  // the first record was just read
}

TEST_F(Positioning, ChangingDirectionReadsTheNeighbour) {
    RRCAT().set(CAT_RRCATEGORY);
    next();
    EXPECT_EQ(next(), "Box Car@1");
    EXPECT_EQ(previous(), "Auto Rack@4");
    EXPECT_EQ(next(), "Box Car@1");
    EXPECT_EQ(next(), "BOX CAR@2");
}

TEST_F(Positioning, AnEmptyFileHasBothFlagsAfterEverySet) {
    create(SCALES());
    EXPECT_TRUE(SCALES().eof());  // after open, before any set
    EXPECT_TRUE(SCALES().bof());
    SCALES().next();
    EXPECT_EQ(error_code(), 33);
    SCALES().set(SCA_MODSCALE);
    EXPECT_TRUE(SCALES().eof());
    EXPECT_TRUE(SCALES().bof());
    SCA.SCALE = "HO";
    SCALES().set_by_value(SCA_MODSCALE);
    EXPECT_TRUE(SCALES().eof());
    EXPECT_TRUE(SCALES().bof());
    SCALES().previous();
    EXPECT_EQ(error_code(), 33);
}

TEST_F(Positioning, OpenLeavesNoCurrentRecordAndBothFlagsUntilASet) {
    RRCAT().get(3);
    RRCAT().close();
    RRCAT().open();
    ASSERT_EQ(error_code(), 0);
    EXPECT_EQ(RRCAT().position(), 0);
    EXPECT_TRUE(RRCAT().eof());
    EXPECT_TRUE(RRCAT().bof());
    EXPECT_EQ(next(), "33");
    RRCAT().set(CAT_RRCATEGORY);
    EXPECT_FALSE(RRCAT().eof());
}

TEST_F(Positioning, SkipMovesWithoutReading) {
    RRCAT().set(CAT_RRCATEGORY);
    EXPECT_EQ(next(), "Auto Rack@4");
    EXPECT_EQ(next(), "Box Car@1");
    RRCAT().skip(-1);
    EXPECT_EQ(error_code(), 0);
    EXPECT_EQ(RRCAT().position(), 1);  // skip reads nothing: the current record stays
    EXPECT_EQ(next(), "Box Car@1");

    RRCAT().set(CAT_RRCATEGORY);
    RRCAT().skip(3);
    EXPECT_EQ(next(), "Caboose@3");
    RRCAT().skip(-2);
    EXPECT_EQ(next(), "BOX CAR@2");

    RRCAT().set(CAT_RRCATEGORY);
    RRCAT().skip(10);
    EXPECT_EQ(error_code(), 0);
    EXPECT_TRUE(RRCAT().eof());
    EXPECT_EQ(previous(), "Tank@5");

    by_value("ZZZ");
    RRCAT().skip(-2);
    EXPECT_EQ(previous(), "BOX CAR@2");
}

TEST_F(Positioning, TheTargetOfAPageStepBackAfterReadingIt) {
    // Positioning a table at a value: read the next record, step back one,
    // and reading forward starts with that record again.
    by_value("C");
    EXPECT_EQ(next(), "Caboose@3");
    RRCAT().skip(-1);
    EXPECT_EQ(rest_forward(), "Caboose@3 Tank@5");
}

TEST_F(Positioning, GetByPositionLeavesTheFilePositionAlone) {
    // A report reads its last printed record again by position, steps back
    // and reads the record that followed it.
    RRCAT().set(CAT_RRCATEGORY);
    next();
    next();
    EXPECT_EQ(next(), "BOX CAR@2");
    RRCAT().get(1);
    RRCAT().skip(-1);
    EXPECT_EQ(next(), "BOX CAR@2");
    RRCAT().get(5);
    EXPECT_EQ(next(), "Caboose@3");
}

TEST_F(Positioning, ReadsGoOnFromTheFilePositionAfterWrites) {
    RRCAT().set(CAT_RRCATEGORY);
    next();
    EXPECT_EQ(next(), "Box Car@1");
    EXPECT_FALSE(RRCAT().eof());
    add("box car");  // position 6, after BOX CAR@2 in key order
    EXPECT_EQ(next(), "BOX CAR@2");
    EXPECT_EQ(next(), "box car@6");

    RRCAT().get(3);  // Caboose, the record after this one
    RRCAT().remove();
    EXPECT_EQ(next(), "Tank@5");
    EXPECT_TRUE(RRCAT().eof());

    RRCAT().get(5);
    CAT.CATEGORY = "Auto Carrier";
    RRCAT().put();
    EXPECT_TRUE(RRCAT().eof());
    EXPECT_EQ(previous(), "box car@6");
    EXPECT_EQ(rest_backward(), "BOX CAR@2 Box Car@1 Auto Rack@4 Auto Carrier@5");
}

TEST_F(Positioning, DeletingTheRecordJustReadKeepsItsPlace) {
    by_value_pos("BOX CAR", 2);
    EXPECT_EQ(next(), "BOX CAR@2");
    RRCAT().remove();
    ASSERT_EQ(error_code(), 0);
    EXPECT_EQ(RRCAT().position(), 0);
    EXPECT_EQ(next(), "Caboose@3");
    EXPECT_EQ(previous(), "Box Car@1");
}

TEST_F(Positioning, AKeyOfAnotherFileIsRefused) {
    RRCAT().set(ROS_STANDARD);
    EXPECT_NE(error_code(), 0);
    RRCAT().get(SCA_MODSCALE);
    EXPECT_EQ(error_code(), 35);
}

}  // namespace
}  // namespace records::test
