// The real terminal layer on a pseudo-terminal, for benchmarks that measure
// what the program costs on a terminal: the program runs on the calling
// thread with an NcursesTerminal on the pseudo-terminal's slave side, a
// driver thread types keys into the master side, and the other side's bytes
// are counted. CPU time is the program thread's own.
//
// Also a pager run the same way in a child process (`less` on a file), for
// the ratio against a program that only scrolls a file.
#pragma once

#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/ncurses_terminal.h"
#include "platform/system_clock.h"
#include "platform/system_speaker.h"
#include "screen/screen.h"

namespace bench {

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Bytes the terminal would read, counted on the master side.
class CountingPty {
public:
    explicit CountingPty(int rows = 25, int cols = 80) {
        winsize ws{};
        ws.ws_row = static_cast<unsigned short>(rows);
        ws.ws_col = static_cast<unsigned short>(cols);
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) std::perror("openpty");
        reader_ = std::thread([this] {
            char buf[16384];
            while (!stop_) {
                pollfd p{master_, POLLIN, 0};
                if (poll(&p, 1, 5) <= 0) continue;
                ssize_t n = read(master_, buf, sizeof buf);
                if (n > 0) bytes_ += static_cast<std::size_t>(n);
            }
        });
    }
    ~CountingPty() {
        stop_ = true;
        reader_.join();
        close(master_);
        close(slave_);
    }
    CountingPty(const CountingPty&) = delete;
    CountingPty& operator=(const CountingPty&) = delete;

    int master() const { return master_; }
    int slave() const { return slave_; }
    std::size_t bytes() const { return bytes_; }
    void type(const std::string& s) const {
        std::size_t done = 0;
        while (done < s.size()) {
            ssize_t n = write(master_, s.data() + done, s.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

private:
    int master_ = -1, slave_ = -1;
    std::thread reader_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> bytes_{0};
};

// Types key count times, one every 5 ms, as a key held down repeats: each
// key is handled on its own, after the same pause, whatever it changes.
inline void type_paced(const CountingPty& pty, const std::string& key, int count) {
    auto next = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        pty.type(key);
        next += std::chrono::milliseconds(5);
        std::this_thread::sleep_until(next);
    }
}

// CPU seconds of a thread, read from any thread.
inline double thread_cpu(pthread_t thread) {
    clockid_t id{};
    pthread_getcpuclockid(thread, &id);
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The program's screen service on a pseudo-terminal.
class PtyProgram {
public:
    // answer: what the terminal says when asked about its left and right
    // margins (xterm: "\x1b[?69;2$y"; most others say nothing).
    explicit PtyProgram(const char* term_type, const std::string& answer = "")
        : terminal_(pty_.slave(), pty_.slave(), term_type), speaker_(pty_.slave()), program_(pthread_self()) {
        pty_.type(answer);
        screen::reset();
        screen::install(terminal_, clock_, speaker_);
    }
    ~PtyProgram() {
        screen::uninstall();
        screen::reset();
    }

    struct Figures {
        double cpu_us = 0, bytes = 0, writes = 0;
    };

    // Runs program() on this thread while the driver types setup, then
    // `count` times key (paced, or all at once: typed ahead), then leave;
    // returns the figures of one timed key. quiet_ms: how long the program
    // may wait on its own after the keys before it is done with them (a
    // pause it times itself, which the settling would take for the end).
    Figures run(const std::function<void()>& program, const std::string& setup, const std::string& key, int count,
                const std::vector<std::string>& leave, bool paced = true, int quiet_ms = 0) {
        Figures f;
        std::thread driver([&] {
            pty_.type(setup);
            settle();
            double cpu0 = thread_cpu(program_);
            std::size_t bytes0 = pty_.bytes();
            long writes0 = terminal_.output_counts().writes;
            if (paced) {
                type_paced(pty_, key, count);
            } else {
                std::string keys;
                for (int i = 0; i < count; ++i) keys += key;
                pty_.type(keys);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(quiet_ms));
            settle();
            f.cpu_us = (thread_cpu(program_) - cpu0) * 1e6 / count;
            f.bytes = static_cast<double>(pty_.bytes() - bytes0) / count;
            f.writes = static_cast<double>(terminal_.output_counts().writes - writes0) / count;
            for (const std::string& k : leave) {
                pty_.type(k);
                settle();
            }
        });
        program();
        driver.join();
        return f;
    }

    // CPU microseconds of the program thread from the call of program()
    // until it first waits for a key, then types leave.
    double until_first_wait(const std::function<void()>& program, const std::vector<std::string>& leave) {
        std::atomic<bool> started{false};
        double cpu0 = 0, cpu_us = 0;
        std::thread driver([&] {
            while (!started) std::this_thread::yield();
            settle();
            cpu_us = (thread_cpu(program_) - cpu0) * 1e6;
            for (const std::string& k : leave) {
                pty_.type(k);
                settle();
            }
        });
        cpu0 = thread_cpu(program_);
        started = true;
        program();
        driver.join();
        return cpu_us;
    }

private:
    // Until the program waits: neither its CPU time nor the bytes move for 30 ms.
    void settle() const {
        double cpu = -1;
        std::size_t bytes = static_cast<std::size_t>(-1);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            double c = thread_cpu(program_);
            std::size_t b = pty_.bytes();
            if (c == cpu && b == bytes) return;
            cpu = c;
            bytes = b;
        }
    }

    CountingPty pty_;
    platform::NcursesTerminal terminal_;
    platform::SystemClock clock_;
    platform::SystemSpeaker speaker_;
    pthread_t program_;
};

// `less` on a file in a pseudo-terminal of 80 x 25: CPU per key (typed
// paced, so that it draws every one) as the difference between a run that
// types the keys and one that does not.
inline double less_cpu_us(const std::string& file, const std::string& key, int count) {
    auto one_run = [&](int keys) {
        CountingPty pty;
        pid_t child = fork();
        if (child == 0) {
            setsid();
            ioctl(pty.slave(), TIOCSCTTY, 0);
            dup2(pty.slave(), 0);
            dup2(pty.slave(), 1);
            dup2(pty.slave(), 2);
            setenv("TERM", "xterm-256color", 1);
            setenv("LESSHISTFILE", "-", 1);
            unsetenv("LESS");
            execlp("less", "less", file.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        auto settle = [&] {
            std::size_t last = static_cast<std::size_t>(-1);
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (pty.bytes() == last) return;
                last = pty.bytes();
            }
        };
        settle();
        type_paced(pty, key, keys);
        settle();
        pty.type("q");
        int status = 0;
        rusage u{};
        wait4(child, &status, 0, &u);
        return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6);
    };
    double with = one_run(count), without = one_run(0);
    return (with - without) * 1e6 / count;
}

// A file of n numbered lines, made once.
inline std::string lines_file(int n) {
    std::string path = "/tmp/carledger-bench-lines-" + std::to_string(n) + ".txt";
    if (access(path.c_str(), R_OK) == 0) return path;
    FILE* f = std::fopen(path.c_str(), "w");
    for (int i = 1; i <= n; ++i)
        std::fprintf(f, "%07d line of a file that a pager shows, with some words %d\n", i, i * 7919 % 1000);
    std::fclose(f);
    return path;
}

// The pager's CPU for Down and PgDn on a file of 1,000,000 lines, keys typed
// one at a time: a benchmark of its own, run beside the program's keys so
// that their ratios to the pager come from the same run. The medians stay
// in pager_keys() for the summary lines.
struct PagerKeys {
    double down_us = 0;
    double pgdn_us = 0;
};

inline PagerKeys& pager_keys() {
    static PagerKeys keys;
    return keys;
}

inline void measure_pager_keys(benchmark::State& st) {
    const std::string file = lines_file(1000000);
    std::vector<double> down, pgdn;
    for (auto _ : st) {
        down.push_back(less_cpu_us(file, "\x1b[B", 400));
        pgdn.push_back(less_cpu_us(file, "\x1b[6~", 200));
        st.SetIterationTime(down.back() * 1e-6);
    }
    pager_keys() = {median(down), median(pgdn)};
    st.counters["down_us"] = pager_keys().down_us;
    st.counters["pgdn_us"] = pager_keys().pgdn_us;
}

}  // namespace bench
