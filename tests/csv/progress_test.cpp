// Long imports and exports show how far they are on standard error when it
// is a terminal, redrawn in place and wiped at the end; never elsewhere.
#include "csv_folder.h"

#include <pty.h>
#include <sys/wait.h>

#include "records/record_file.h"

namespace csv::test {
namespace {

class ProgressLine : public CsvFolder {
protected:
    void SetUp() override {
        CsvFolder::SetUp();
        make_lookups();
        std::string csv = "CATEGORY,MODSCALE,MODMFGR,MODMODEL,MODROAD,MODNUMBER\n";
        for (int i = 1; i <= 12000; ++i) csv += "BOX CAR,HO,A,B,ATSF," + std::to_string(i) + "\n";
        write_file("big.csv", csv);
    }
    // What a child that imports big.csv and exports the roster writes on
    // its standard error, which is a terminal or a pipe.
    static std::string standard_error_of_a_run(bool terminal) {
        int fd = -1;
        int pipe_fds[2] = {-1, -1};
        pid_t child;
        if (terminal) {
            struct winsize size {};
            size.ws_row = 25;
            size.ws_col = 80;
            child = forkpty(&fd, nullptr, nullptr, &size);
        } else {
            if (pipe(pipe_fds) != 0) return "no pipe";
            child = fork();
            fd = pipe_fds[0];
        }
        if (child < 0) return "no child";
        if (child == 0) {
            if (!terminal) {
                dup2(pipe_fds[1], STDERR_FILENO);
                ::close(pipe_fds[0]);
                ::close(pipe_fds[1]);
            }
            std::ostringstream out;
            int a = csv::run({"import", "ROSTER", "big.csv"}, out, std::cerr);
            int b = csv::run({"export"}, out, std::cerr);
            std::cerr.flush();
            _exit(a == 0 && b == 0 ? 0 : 1);
        }
        if (!terminal) ::close(pipe_fds[1]);
        std::string text;
        char buf[4096];
        for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
        ::close(fd);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text += "[the run failed]";
        return text;
    }
};

TEST_F(ProgressLine, OnATerminalRowsDoneOfRowsAreRedrawnInPlaceAndGoneAtTheEnd) {
    const std::string shown = standard_error_of_a_run(true);
    for (const char* line : {"\rchecking big.csv: ", "\rwriting ROSTER.DAT: ", "\rexporting ROSTER.DAT: "})
        EXPECT_NE(shown.find(line), std::string::npos) << ::testing::PrintToString(shown);
    EXPECT_NE(shown.find(" of 12000 rows"), std::string::npos) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown.find('\n'), std::string::npos) << ::testing::PrintToString(shown);
    // Each line is wiped: the terminal is left with an empty line.
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back(), '\r');
    const std::size_t wipe = shown.rfind('\r', shown.size() - 2);
    ASSERT_NE(wipe, std::string::npos);
    EXPECT_EQ(shown.substr(wipe + 1, shown.size() - wipe - 2).find_first_not_of(' '), std::string::npos)
        << ::testing::PrintToString(shown);
}

TEST_F(ProgressLine, ElsewhereNothingIsShown) { EXPECT_EQ(standard_error_of_a_run(false), ""); }

}  // namespace
}  // namespace csv::test
