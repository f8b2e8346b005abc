// Long random runs of sets, reads, skips, gets and writes on a file of
// repeated values in mixed case, each step checked against a plain model
// of the file: what a read returns, the current record, and both
// look-ahead flags, asked in either order. The model keeps the file
// position as a place in the sorted list of (key value, position) pairs:
// from an end, nowhere, or at a pair (the pair included or not).
#include <map>
#include <optional>
#include <random>
#include <set>

#include "record_folder.h"

namespace records::test {
namespace {

// One random run applies the same operations to the real file and to FileModel. The model sorts
// its records afresh at each look, so a write needs no upkeep of the order. Its place is an entry
// with one bound for each direction: ahead looks from it, step moves it, and the set functions put
// it down. The current record is kept apart from the place, because gets and writes change the one
// without moving the other.
class ReadingModel : public RecordFolder {};

using Entry = std::pair<std::string, std::int64_t>;  // key value, position

std::string key_of(std::string v) {
    // Folding and padding make "a" and "A" equal and give the order A, A!, AB, B, C, since the
    // padding space sorts before the exclamation mark.
    for (char& c : v)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    v.resize(30, ' ');
    return v;
}

struct FileModel {
    // FromEnd lets any entry pass and Nowhere none; the other two compare with at and differ on
    // whether an entry equal to it passes.
    enum Bound { FromEnd, Nowhere, Including, Excluding };
    std::map<std::int64_t, std::string> records;  // position -> value
    bool ordered = false;                         // a set was made
    Bound forward = Nowhere, backward = Nowhere;
    Entry at;
    std::int64_t current = 0;

    std::set<Entry> order() const {
        std::set<Entry> s;
        for (const auto& [pos, v] : records) s.insert({key_of(v), pos});
        return s;
    }
    // The entry a next (or previous) would read.
    std::optional<Entry> ahead(bool fwd) const {
        Bound b = fwd ? forward : backward;
        if (!ordered || b == Nowhere) return {};
        auto s = order();
        // Entries compare by value, then by position. The entry in at need not exist, so after a
        // delete it still marks the gap and reading goes on from there.
        auto passes = [&](const Entry& e) {
            if (b == FromEnd) return true;
            if (fwd) return b == Including ? e >= at : e > at;
            return b == Including ? e <= at : e < at;
        };
        if (fwd) {
            for (const Entry& e : s)
                if (passes(e)) return e;
        } else {
            for (auto it = s.rbegin(); it != s.rend(); ++it)
                if (passes(*it)) return *it;
        }
        return {};
    }
    bool flag(bool fwd) const { return !ahead(fwd); }
    // A next or previous; a skip's step when !read. False when it ran off an end.
    bool step(bool fwd, bool read) {
        // A failed read must leave no current record, so this comes before the look; a skip keeps
        // the current record.
        if (read) current = 0;
        std::optional<Entry> e = ahead(fwd);
        if (!e) {
            // Running off an end closes this direction and lets the other start from that end:
            // after a failed next, previous reads the last record. A second failure changes
            // nothing.
            if (ordered && (fwd ? forward : backward) != Nowhere) {
                (fwd ? forward : backward) = Nowhere;
                (fwd ? backward : forward) = FromEnd;
            }
            return false;
        }
        at = *e;
        // Both bounds leave out the entry just passed, so turning round reads its neighbour and
        // not the same entry again.
        forward = backward = Excluding;
        if (read) current = e->second;
        return true;
    }
    void set() {
        ordered = true;
        forward = backward = FromEnd;
    }
    void set_by_value(const std::string& v, std::int64_t pos) {
        ordered = true;
        at = {key_of(v), pos};
        forward = backward = Including;
        // Position 0 sorts before the real ones. With A@1, A@3 and B@2, "a" moves the place from
        // A@0 to A@1, so both directions start there; left at A@0, previous would miss it. "c"
        // finds no equal, so next fails and previous reads B@2.
        if (pos != 0) return;
        std::optional<Entry> first = ahead(true);
        if (first && first->first == at.first)
            at = *first;
        else
            backward = Excluding;
    }
    std::int64_t first_equal(const std::string& v) const {
        for (const auto& [pos, w] : records)
            if (key_of(w) == key_of(v)) return pos;
        return 0;
    }
};

TEST_F(ReadingModel, EveryStepAgreesWithThePlainModel) {
    create(RRCAT());
    FileModel m;
    std::mt19937 rng(20240611);
    const char* values[] = {"a", "A", "b", "B", "c", "ab", "a!"};
    auto pick = [&] { return std::string(values[rng() % 7]); };
    for (int i = 0; i < 4000; ++i) {
        std::string v = pick();
        std::string step;
        int op = static_cast<int>(rng() % 20);
        if (op < 2) {
            step = "set";
            RRCAT().set(CAT_RRCATEGORY);
            m.set();
        } else if (op < 4) {
            step = "set by value " + v;
            CAT.CATEGORY = v;
            RRCAT().set_by_value(CAT_RRCATEGORY);
            m.set_by_value(v, 0);
        } else if (op < 6) {
            auto pos = static_cast<std::int64_t>(rng() % 8);
            step = "set by value " + v + " and position " + std::to_string(pos);
            CAT.CATEGORY = v;
            RRCAT().set_by_value(CAT_RRCATEGORY, pos);
            m.set_by_value(v, pos);
        } else if (op < 12) {
            bool fwd = op < 9;
            step = fwd ? "next" : "previous";
            CAT.CATEGORY = "(unchanged)";
            if (fwd)
                RRCAT().next();
            else
                RRCAT().previous();
            bool read = m.step(fwd, true);
            ASSERT_EQ(error_code(), read ? 0 : 33) << "step " << i << ": " << step;
            ASSERT_EQ(CAT.CATEGORY.clip(), read ? m.records[m.current] : "(unchanged)") << "step " << i;
        } else if (op < 14) {
            int count = static_cast<int>(rng() % 5) - 2;
            step = "skip " + std::to_string(count);
            RRCAT().skip(count);
            if (m.ordered)
                for (int k = 0; k < std::abs(count) && m.step(count > 0, false); ++k) {
                }
        } else if (op < 15) {
            auto pos = static_cast<std::int64_t>(rng() % 9);
            step = "get " + std::to_string(pos);
            RRCAT().get(pos);
            m.current = m.records.count(pos) ? pos : 0;
        } else if (op < 16) {
            step = "get by key " + v;
            CAT.CATEGORY = v;
            RRCAT().get(CAT_RRCATEGORY);
            m.current = m.first_equal(v);
        } else if (op < 18 || m.records.size() < 3) {
            // Ops 18 and 19 also come here below three records, so a delete leaves at least two.
            step = "add " + v;
            CAT.CATEGORY = v;
            RRCAT().add();
            ASSERT_EQ(error_code(), 0);
            // One above the highest position in use, so deleting the last of 1, 2, 3 makes the
            // next add take 3 again.
            m.current = m.records.empty() ? 1 : m.records.rbegin()->first + 1;
            m.records[m.current] = v;
        } else if (op < 19) {
            step = "put " + v;
            CAT.CATEGORY = v;
            RRCAT().put();
            ASSERT_EQ(error_code(), m.current ? 0 : 33);
            // The place stays while the record may move to its other side, so it can be read again
            // or passed over.
            if (m.current) m.records[m.current] = v;
        } else {
            step = "delete";
            RRCAT().remove();
            ASSERT_EQ(error_code(), m.current ? 0 : 33);
            m.records.erase(m.current);
            m.current = 0;
        }
        ASSERT_EQ(RRCAT().position(), m.current) << "step " << i << ": " << step;
        // The random order shows whether asking for one flag disturbs the other.
        bool eof_first = rng() % 2 == 0;
        bool first = eof_first ? RRCAT().eof() : RRCAT().bof();
        bool second = eof_first ? RRCAT().bof() : RRCAT().eof();
        ASSERT_EQ(eof_first ? first : second, m.flag(true)) << "end of file after step " << i << ": " << step;
        ASSERT_EQ(eof_first ? second : first, m.flag(false)) << "start of file after step " << i << ": " << step;
    }
}

}  // namespace
}  // namespace records::test
