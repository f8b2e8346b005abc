// A log left beside a record file is applied only when it belongs to that
// file. A log written for another file and put beside this one is refused
// with 47, and the file and the log stay byte for byte as they were; a log
// of the file itself, left by a use that did not end cleanly, is applied.
#include "record_folder.h"

namespace records::test {
namespace {

class ForeignLogs : public RecordFolder {
protected:
    void SetUp() override {
        RecordFolder::SetUp();
        create(SCALES());
        for (const char* s : {"HO", "N"}) {
            SCALES().clear();
            SCA.SCALE = s;
            SCALES().add();
        }
        create(RRCAT());
        for (int i = 1; i <= 7; ++i) {
            RRCAT().clear();
            CAT.CATEGORY = "CATEGORY " + std::to_string(i);
            RRCAT().add();
        }
        create(ROADNAME());
        for (int i = 1; i <= 9; ++i) {
            ROADNAME().clear();
            ROA.ROADNAMES = "RAILROAD " + std::to_string(i);
            ROA.RPTMARK = "RR" + std::to_string(i);
            ROADNAME().add();
        }
        close_all();
    }

    static int rows_of(const std::string& file) {
        return std::stoi(query(file, "SELECT count(*) FROM records NOT INDEXED")[0]);
    }
};

TEST_F(ForeignLogs, ALogOfAnotherFileIsRefusedAndBothAreLeftAsTheyWere) {
    const std::string scales_log = log_of_a_copy("SCALES.DAT", "INSERT INTO records (SCALE) VALUES ('O')");
    struct Case {
        RecordFile& file;
        std::string name;
    };
    for (const Case& c : {Case{ROADNAME(), "ROADNAME.DAT"}, Case{RRCAT(), "RRCAT.DAT"}}) {
        SCOPED_TRACE(c.name);
        write_file(c.name + "-wal", scales_log);
        const std::string file_before = bytes_of(c.name);
        c.file.open();
        EXPECT_EQ(error_code(), 47) << error_text();
        EXPECT_EQ(error_text(), "INVALID RECORD DECLARATION");
        close_all();
        c.file.open();  // and again, as at the next start
        EXPECT_EQ(error_code(), 47) << error_text();
        close_all();
        EXPECT_TRUE(bytes_of(c.name) == file_before) << "the file was changed";
        EXPECT_TRUE(bytes_of(c.name + "-wal") == scales_log) << "the log was changed";
        EXPECT_FALSE(std::filesystem::exists(c.name + "-shm"));
        std::filesystem::remove(c.name + "-wal");
    }
    EXPECT_EQ(rows_of("ROADNAME.DAT"), 9);
    EXPECT_EQ(rows_of("RRCAT.DAT"), 7);
}

TEST_F(ForeignLogs, ALogOfTheFileItselfIsApplied) {
    struct Change {
        const char* statement;
        const char* marks;  // in name order afterwards
    };
    for (const Change& c : {
             Change{"INSERT INTO records (ROADNAMES, RPTMARK) VALUES ('RAILROAD 10', 'RR10')",
                    "RR1 RR10 RR2 RR3 RR4 RR5 RR6 RR7 RR8 RR9 "},
             Change{"DELETE FROM records WHERE position = 3", "RR1 RR2 RR4 RR5 RR6 RR7 RR8 RR9 "},
             Change{"UPDATE records SET RPTMARK = 'XX' WHERE position = 5", "RR1 RR2 RR3 RR4 RR6 RR7 RR8 RR9 XX "},
         }) {
        const char* statement = c.statement;
        SCOPED_TRACE(statement);
        const std::string good = bytes_of("ROADNAME.DAT");
        const std::string log = log_of_a_copy("ROADNAME.DAT", statement);
        write_file("ROADNAME.DAT-wal", log);
        ROADNAME().open();
        ASSERT_EQ(error_code(), 0) << error_text();
        std::string seen;
        ROADNAME().set(ROA_ROADNAME_KEY);
        while (!ROADNAME().eof()) {
            ROADNAME().next();
            seen += ROA.RPTMARK.clip() + " ";
        }
        close_all();
        EXPECT_EQ(seen, c.marks);
        EXPECT_EQ(query("ROADNAME.DAT", "PRAGMA integrity_check")[0], "ok");
        write_file("ROADNAME.DAT", good);
        std::filesystem::remove("ROADNAME.DAT-wal");
    }
}

}  // namespace
}  // namespace records::test
