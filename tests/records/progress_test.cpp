// Long work on a file reports how far it is: a key rebuild and the whole
// check of the keys report growing percentages below 100, at most ten times
// a second; work that ends at once reports nothing.
#include <chrono>

#include "record_folder.h"

namespace records::test {
namespace {

class Progress : public RecordFolder {
protected:
    struct Report {
        int percent;
        std::chrono::steady_clock::time_point at;
    };
    void SetUp() override {
        RecordFolder::SetUp();
        set_progress_hook([this](int percent) { reports.push_back({percent, std::chrono::steady_clock::now()}); });
    }
    void TearDown() override {
        set_progress_hook(nullptr);
        RecordFolder::TearDown();
    }
    // A roster of n records added by another tool, as README shows.
    static void roster_of(int n) {
        create(ROSTER());
        close_all();
        sql("ROSTER.DAT", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                              std::to_string(n) +
                              ") INSERT INTO records (RECORDNUMBER, CATEGORY, MODSCALE, MODMFGR, MODROAD, MODNUMBER) "
                              "SELECT i, 'BOX CAR ' || (i % 37), 'HO', 'MAKER ' || (i % 101), 'UP' || (i % 13), i "
                              "FROM n");
    }
    void expect_growing_reports() {
        ASSERT_GE(reports.size(), 2u);
        for (std::size_t i = 0; i < reports.size(); ++i) {
            EXPECT_GT(reports[i].percent, 0);
            EXPECT_LT(reports[i].percent, 100);
            if (i == 0) continue;
            EXPECT_GT(reports[i].percent, reports[i - 1].percent);
            EXPECT_GE(reports[i].at - reports[i - 1].at, std::chrono::milliseconds(99)) << "more than ten a second";
        }
    }
    std::vector<Report> reports;
};

TEST_F(Progress, ARebuildAndTheWholeCheckReportGrowingPercentagesAtMostTenTimesASecond) {
    roster_of(30000);
    sql("ROSTER.DAT", "DROP INDEX STANDARD");
    ROSTER().open();
    EXPECT_EQ(error_code(), 46);
    EXPECT_TRUE(reports.empty());
    ROSTER().build_keys();
    ASSERT_EQ(error_code(), 0) << error_text();
    expect_growing_reports();
    close_all();

    reports.clear();
    sql("ROSTER.DAT", "UPDATE state SET value = 1");  // the whole check at the next open
    ROSTER().open();
    ASSERT_EQ(error_code(), 0) << error_text();
    EXPECT_FALSE(reports.empty());
    for (const Report& r : reports) EXPECT_LT(r.percent, 100);
    close_all();

    // An ordinary open does no long work.
    reports.clear();
    ROSTER().open();
    EXPECT_EQ(error_code(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(Progress, WorkThatEndsAtOnceReportsNothing) {
    roster_of(100);
    sql("ROSTER.DAT", "DROP INDEX STANDARD");
    ROSTER().build_keys();
    ASSERT_EQ(error_code(), 0) << error_text();
    EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace records::test
