// The page holds every record with every field, the railroad names and the
// summary in exact cents, and no stored text can become markup.
#include "html_folder.h"

#include "records/record_file.h"

namespace html::test {
namespace {

using namespace records;

std::size_t count_of(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    // Moves on by one character, so overlapping matches count too.
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// The page from the line that starts with from to the next to.
std::string lines_between(const std::string& page, const std::string& from, const std::string& to) {
    // The line break in front lets from match only at the start of a line.
    std::size_t start = page.find("\n" + from);
    // Returned as text so that the failed comparison names the missing line.
    if (start == std::string::npos) return "(no " + from + ")";
    start += 1;
    const std::size_t end = page.find(to, start);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST_F(HtmlFolder, EveryFieldOfARecordIsInTheTableAndInTheDataWithTheRailroadNames) {
    make_files({{"UNION PACIFIC", "UP"},
                {"CHEMIN DE FER DE QU\x90"
                 "BEC",
                 "QC"}});
    // Added before record 1, while the page is expected in record-number order.
    add_roster(2, "BOX CAR", "HO", "UP", 1495, 2500);
    // add_roster() closes the files, so the record is opened again, found by its number and read
    // in before more fields are set; put() then writes it back with the earlier fields kept.
    ROSTER().open();
    ROS.RECORDNUMBER.units = 2;
    ROSTER().get(ROS_AUTONUMBER);
    ROS.PROMFGR = "PULLMAN";
    ROS.PROMODEL = "PS-1";
    // The railroad is found under QC whatever the case, but the page shows the mark as stored, and
    // the data lists the name under qc.
    ROS.PROROAD = "qc";
    ROS.PRONUMBER.units = -42;
    ROS.MODMATERIAL = "PLASTIC";
    ROS.MODPAINT = "Caf\x82 \xC9";
    ROS.LOCATION = "SHELF 3";
    // Notes are 180 characters shown as lines of 60. Text at 0 and at 120 falls on lines one and
    // three, so the expected form has an empty line between them and no trailing blanks.
    std::string notes(180, ' ');
    notes.replace(0, 9, "WEATHERED");
    notes.replace(120, 3, "END");
    ROS.NOTES = notes;
    ROSTER().put();
    ASSERT_EQ(error_code(), 0);
    close_all();
    add_roster(1, "TANK CAR", "N", "SP");

    // SP has no entry in ROADNAME.DAT, so record 1 shows the bare mark and the railroads object
    // leaves it out. The table has the cost as 14.95 where the data keeps the cents, 1495.
    Outcome r = run({});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // clang-format off
    EXPECT_EQ(lines_between(r.out, "<tr><td class=n>", "</tbody>"),
              "<tr><td class=n>1<td>TANK CAR<td>N<td>SP<td class=n>1001<td>ATHEARN<td>40FT BOX<td><td>"
              "<td class=n>0.00<td><td class=n>0.00<td><td><td><td class=n>0<td class=notes>\n"
              "<tr><td class=n>2<td>BOX CAR<td>HO<td>UP <small>UNION PACIFIC</small><td class=n>1002<td>ATHEARN"
              "<td>40FT BOX<td>PLASTIC<td>Caf\xC3\xA9 \xE2\x95\x94<td class=n>14.95<td>SHELF 3<td class=n>25.00"
              "<td>PULLMAN<td>PS-1<td>qc <small>CHEMIN DE FER DE QU\xC3\x89" "BEC</small><td class=n>-42"
              "<td class=notes>WEATHERED\n\nEND\n");
    // clang-format on
    // clang-format off
    EXPECT_EQ(lines_between(r.out, "\"railroads\"", "]}</script>"),
              "\"railroads\":{\"UP\":\"UNION PACIFIC\",\"qc\":\"CHEMIN DE FER DE QU\xC3\x89" "BEC\"},\n"
              "\"rows\":[\n"
              "[1,\"TANK CAR\",\"N\",\"SP\",1001,\"ATHEARN\",\"40FT BOX\",\"\",\"\",0,\"\",0,\"\",\"\",\"\",0,\"\",0],\n"
              "[2,\"BOX CAR\",\"HO\",\"UP\",1002,\"ATHEARN\",\"40FT BOX\",\"PLASTIC\",\"Caf\xC3\xA9 \xE2\x95\x94\",1495,"
              "\"SHELF 3\",2500,\"PULLMAN\",\"PS-1\",\"qc\",-42,\"WEATHERED\\n\\nEND\",0]");
    // clang-format on
    EXPECT_NE(r.out.find("<p id=made>2 pieces, cost $14.95, value $25.00; made 2026-05-01 12:00</p>"),
              std::string::npos);
}

TEST_F(HtmlFolder, TheSummaryAddsPiecesCostAndValueByCategoryRailroadAndScaleInCents) {
    make_files();
    add_roster(1, "HOPPER", "HO", "UP", 10, 20);  // 0.10, 0.20
    add_roster(2, "hopper", "N", "UP", 20, 10);   // the same category-type to its key
    // Large amounts beside single cents would show any rounding: the BOX CAR cost is 9999999 - 1 =
    // 9999998 cents, 99,999.98, and the value 999999999 + 1 gives 10,000,000.00.
    add_roster(3, "BOX CAR", "HO", "ATSF", 9999999, 999999999);
    add_roster(4, "BOX CAR", "", "ATSF", -1, 1);
    Outcome r = run({});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lines_between(r.out, "<tbody>\n<tr><td>BOX CAR", "<table class=sums><caption>By railroad"),
              "<tbody>\n<tr><td>BOX CAR<td class=n>2<td class=n>99,999.98<td class=n>10,000,000.00\n"
              "<tr><td>HOPPER<td class=n>2<td class=n>0.30<td class=n>0.30\n</tbody>\n"
              "<tfoot><tr><th>All<td class=n>4<td class=n>100,000.28<td class=n>10,000,000.30</tfoot>\n</table>\n");
    EXPECT_NE(r.out.find("<tr><td>ATSF <small>SANTA FE</small><td class=n>2<td class=n>99,999.98<td class=n>"
                         "10,000,000.00\n<tr><td>UP <small>UNION PACIFIC</small><td class=n>2<td class=n>0.30"),
              std::string::npos);
    // By scale, record 4 counts under (blank), so HO adds records 1 and 3: 10 + 9999999 = 10000009
    // cents, 100,000.09.
    EXPECT_NE(r.out.find("<tr><td><i>(blank)</i><td class=n>1<td class=n>-0.01<td class=n>0.01\n"
                         "<tr><td>HO<td class=n>2<td class=n>100,000.09<td class=n>10,000,000.19\n"
                         "<tr><td>N<td class=n>1<td class=n>0.20<td class=n>0.10\n"),
              std::string::npos);
}

TEST_F(HtmlFolder, HostileStoredTextsStayTextInTheTableTheSummaryAndTheData) {
    make_files({{"<img src=x onerror=alert(1)>", "XSS"}});
    // The category tries to end the script element and open a comment; the model tries to break
    // out of a quoted attribute and start a tag.
    add_roster(1, "</script><!--", "HO", "XSS", 0, 0, "\"'><svg onload=x>");
    ROSTER().open();
    ROS.RECORDNUMBER.units = 1;
    ROSTER().get(ROS_AUTONUMBER);
    std::string notes(180, ' ');
    // Tries to close the page's noscript element early and start a script.
    notes.replace(0, 38, "</noscript><script>alert(3)</script>&");
    ROS.NOTES = notes;
    ROSTER().put();
    close_all();
    Outcome r = run({});
    ASSERT_EQ(r.status, 0) << r.err;
    // Counting the raw forms shows that the stored texts added no tags; the escaped forms counted
    // further down show that the texts are kept rather than dropped.
    EXPECT_EQ(count_of(r.out, "<script"), 2u);  // the data and the page's script
    EXPECT_EQ(count_of(r.out, "</script"), 2u);
    EXPECT_EQ(count_of(r.out, "<noscript"), 1u);
    EXPECT_EQ(count_of(r.out, "</noscript"), 1u);
    EXPECT_EQ(count_of(r.out, "<img"), 0u);
    EXPECT_EQ(count_of(r.out, "<svg"), 0u);
    EXPECT_EQ(count_of(r.out, "<!--"), 0u);
    EXPECT_EQ(count_of(r.out, "&lt;img src=x onerror=alert(1)&gt;"), 2u);  // the table and the summary
    EXPECT_EQ(count_of(r.out, "\\u003cimg src=x onerror=alert(1)\\u003e"), 1u);
    EXPECT_EQ(count_of(r.out, "&lt;/noscript&gt;&lt;script&gt;alert(3)&lt;/script&gt;&amp;"), 1u);
    EXPECT_EQ(count_of(r.out, "\\u003c/noscript\\u003e\\u003cscript\\u003ealert(3)\\u003c/script\\u003e\\u0026"), 1u);
}

TEST_F(HtmlFolder, ThePolicyAllowsOnlyThePagesOwnScriptAndStyleAndDataImages) {
    make_files();
    Outcome r = run({});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string csp =
        "<meta http-equiv=Content-Security-Policy content=\"default-src 'none'; script-src 'sha256-";
    // A failed search must stop the test here, as substr() would throw on that position.
    const std::size_t at = r.out.find(csp);
    ASSERT_NE(at, std::string::npos);
    // Cuts at the first closing angle bracket, which works because the policy text itself has
    // none.
    const std::string policy = r.out.substr(at, r.out.find('>', at) - at);
    // The digests themselves are not compared, so the page's script and style may change without a
    // change here.
    EXPECT_NE(policy.find("'; style-src 'sha256-"), std::string::npos) << policy;
    EXPECT_NE(policy.find("'; img-src data:; base-uri 'none'; form-action 'none'\""), std::string::npos) << policy;
    EXPECT_EQ(policy.find("unsafe"), std::string::npos) << policy;
    EXPECT_EQ(count_of(r.out, "http:") + count_of(r.out, "https:") + count_of(r.out, "src=\""), 0u);
    EXPECT_NE(r.out.find("<html lang=en>"), std::string::npos);
    EXPECT_NE(r.out.find("<meta name=viewport content=\"width=device-width, initial-scale=1\">"), std::string::npos);
}

}  // namespace
}  // namespace html::test
