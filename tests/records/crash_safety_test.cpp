// A copy of the program killed at any moment: a child process adds, changes
// and deletes roster records in a loop and is killed with SIGKILL at random
// moments, over and over. Afterwards the file opens without error, every
// key agrees with the records, and every operation that had returned is
// there (the one under way when the kill came may or may not be).
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <map>
#include <optional>
#include <random>

#include "record_folder.h"

namespace records::test {
namespace {

enum Kind : std::int32_t { Add, Put, Delete };
struct Message {
    std::int32_t done;  // 0 about to start, 1 returned, 2 ready to start
    std::int32_t kind;
    std::int32_t number;
    std::int32_t value;
};
using Roster = std::map<int, int>;  // record number -> value written with it

// What the roster holds; a record whose notes do not match its fields was
// half written.
Roster read_roster() {
    Roster r;
    ROSTER().set(ROS_AUTONUMBER);
    while (!ROSTER().eof()) {
        ROSTER().next();
        EXPECT_EQ(error_code(), 0);
        int value = std::stoi(ROS.MODPAINT.clip().substr(1));
        EXPECT_EQ(ROS.NOTES.clip(), "notes " + std::to_string(value));
        r[static_cast<int>(ROS.RECORDNUMBER.units)] = value;
    }
    return r;
}

int count_by(Key key) {
    int n = 0;
    ROSTER().set(key);
    while (!ROSTER().eof()) {
        ROSTER().next();
        if (error_code() != 0) return -1;
        ++n;
    }
    return n;
}

void apply_to(Roster& r, const Message& m) {
    if (m.kind == Delete)
        r.erase(m.number);
    else
        r[m.number] = m.value;
}

[[noreturn]] void child_loop(int out, unsigned seed) {
    ROSTER().open();
    if (error_code() != 0) _exit(2);
    Roster have = read_roster();
    std::mt19937 rng(seed);
    int value = static_cast<int>(seed) * 100000;
    auto send = [&](const Message& m) {
        if (write(out, &m, sizeof m) != static_cast<ssize_t>(sizeof m)) _exit(4);
    };
    send(Message{2, Add, 0, 0});
    for (;;) {
        Message m{0, Add, 0, ++value};
        int n = static_cast<int>(have.size());
        int roll = static_cast<int>(rng() % 5);
        m.kind = n < 10 ? Add : n > 30 ? Delete : roll < 2 ? Add : roll < 4 ? Put : Delete;
        if (m.kind == Add) {
            m.number = have.empty() ? 1 : have.rbegin()->first + 1;
        } else {
            auto it = have.begin();
            std::advance(it, static_cast<long>(rng() % have.size()));
            m.number = it->first;
        }
        send(m);
        if (m.kind == Add) {
            ROSTER().clear();
            ROS.RECORDNUMBER.units = m.number;
        } else {
            ROS.RECORDNUMBER.units = m.number;
            ROSTER().get(ROS_AUTONUMBER);
            if (error_code() != 0) _exit(3);
        }
        ROS.MODPAINT = "v" + std::to_string(m.value);
        ROS.NOTES = "notes " + std::to_string(m.value);
        ROS.MODROAD = std::string(1, static_cast<char>('A' + m.value % 26));
        if (m.kind == Add)
            ROSTER().add();
        else if (m.kind == Put)
            ROSTER().put();
        else
            ROSTER().remove();
        if (error_code() != 0) _exit(3);
        m.done = 1;
        send(m);
        apply_to(have, m);
    }
}

class CrashSafety : public RecordFolder {};

TEST_F(CrashSafety, EveryReturnedWriteSurvivesAKillAtAnyMoment) {
    create(ROSTER());
    create(RRCAT());
    CAT.CATEGORY = "Box Car";
    RRCAT().add();
    close_all();
    Roster model;
    std::mt19937 rng(20261220);
    int completed = 0, rounds = 60;
    for (int round = 1; round <= rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            child_loop(fds[1], static_cast<unsigned>(round));
        }
        ::close(fds[1]);
        // Let the writer get one operation done, then kill it at a moment
        // that falls anywhere in the operations that follow.
        std::optional<Message> under_way;
        bool first_done = false;
        Message m;
        auto take = [&] {
            if (m.done == 1) {
                apply_to(model, m);
                under_way.reset();
                ++completed;
                first_done = true;
            } else if (m.done == 0) {
                under_way = m;
            }
        };
        while (!first_done && read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) take();
        timespec wait{0, static_cast<long>(rng() % 15'000'000)};
        nanosleep(&wait, nullptr);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
        while (read(fds[0], &m, sizeof m) == static_cast<ssize_t>(sizeof m)) take();
        ::close(fds[0]);

        ROSTER().open();
        ASSERT_EQ(error_code(), 0) << error_text();
        Roster found = read_roster();
        Roster with_last = model;
        if (under_way) apply_to(with_last, *under_way);
        ASSERT_TRUE(found == model || found == with_last);
        for (Key k : {ROS_AUTONUMBER, ROS_PROCATTYPE, ROS_MODCATTYPE, ROS_PROROADNAME, ROS_MODROADNAME, ROS_SCALE,
                      ROS_MODELINFO, ROS_STANDARD})
            ASSERT_EQ(count_by(k), static_cast<int>(found.size())) << "key " << k.index;
        model = found;
        close_all();
    }
    EXPECT_GE(completed, rounds);
    EXPECT_EQ(query("ROSTER.DAT", "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    RRCAT().open();
    EXPECT_EQ(error_code(), 0);
    RRCAT().get(1);
    EXPECT_EQ(CAT.CATEGORY.clip(), "Box Car");
}

}  // namespace
}  // namespace records::test
