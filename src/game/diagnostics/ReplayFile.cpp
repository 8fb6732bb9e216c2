/*
 * Turns a recorded run into line-based text and back. Write puts out the start settings in a fixed
 * order, then the time steps with the inputs placed among them, then the outcome and the closing
 * line. Parse demands the same start order and afterwards chooses a branch by the first word of
 * the line. Its Reader splits lines into words and converts them, and a bad value throws Error
 * with the line number. Both directions share the name tables and number formats, so a change to
 * one side needs its match on the other.
 */
#include "game/diagnostics/ReplayFile.h"

#include <array>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// Write indexes this table by the key's enum value and Parse casts the found index back, so the
// order must follow the enum's. Moving an entry would silently turn one key into another.
constexpr std::array<const char*, 11> kKeys = {"escape", "space", "enter", "left", "right", "up",
                                               "down",   "f1",    "f2",    "f3",   "other"};
// Indexed by the pointer phase in the same two-way manner, so the order matters here too.
constexpr std::array<const char*, 3> kPhases = {"down", "move", "up"};

// Nine significant digits are enough for a float to read back as exactly the same value, which a
// faithful replay depends on.
std::string F(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", double(v));
    return b;
}

// A step that is a whole number of tenths of a millisecond (the window's steps while recording) is written
// as that number; any other as its exact value.
std::string Step(float dt) {
    long n = std::lround(double(dt) * 1e4);
    // Repeats the division the reader does and takes the short form only if it gives back the very
    // same float. 0.0167f becomes "167"; 1/60 also rounds to 167, but 167/1e4 differs from it, so
    // it is written as "0.0166666675".
    if (n >= 0 && n < 100000000 && float(n) / 1e4f == dt) return std::to_string(n);
    return F(dt);
}

// A double needs seventeen significant digits to survive the trip through text unchanged.
std::string D(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

// Walks the text line by line and hands out the current line's words in order through a cursor.
// NextLine loads a line, Expect checks its key and puts the cursor on the first value, and the
// typed getters each take one word. It keeps a view of the text and a reference to the shown name,
// so both must outlive it.
class Reader {
public:
    Reader(std::string_view text, const std::string& shown) : text_(text), shown_(shown) {}

    bool NextLine() {
        while (pos_ < text_.size()) {
            size_t end = text_.find('\n', pos_);
            if (end == std::string_view::npos) end = text_.size();
            std::string_view line = text_.substr(pos_, end - pos_);
            // On a last line without a newline this lands one past the end, which the loop
            // condition treats as finished.
            pos_ = end + 1;
            // Counted before empty lines are skipped, so that error messages give the line number
            // an editor shows.
            ++lineNo_;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.empty()) continue;
            words_.clear();
            word_ = 0;
            std::istringstream in{std::string(line)};
            for (std::string w; in >> w;) words_.push_back(w);
            return true;
        }
        return false;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw ReplayFile::Error(shown_ + ": line " + std::to_string(lineNo_) + ": " + what);
    }
    const std::string& Head() const { return words_[0]; }
    size_t Count() const { return words_.size(); }
    // Checks the exact number of values as well as the key, so the getters that follow cannot run
    // out of words as long as they take no more than `args`.
    void Expect(const char* key, size_t args) {
        if (Head() != key) Fail(std::string("expected \"") + key + "\", found \"" + Head() + "\"");
        if (words_.size() != args + 1) Fail(std::string(key) + " takes " + std::to_string(args) + " values");
        word_ = 1;
    }
    const std::string& Word() {
        if (word_ >= words_.size()) Fail("a value is missing");
        return words_[word_++];
    }
    long long Int(long long lo, long long hi) {
        const std::string& w = Word();
        // strtoll reports overflow through errno and never resets it, so it is cleared first. The
        // test of *end refuses trailing characters, as in "12x".
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(w.c_str(), &end, 10);
        if (errno || *end || w.empty() || v < lo || v > hi) Fail("\"" + w + "\" is no whole number in range");
        return v;
    }
    uint64_t Unsigned() {
        const std::string& w = Word();
        errno = 0;
        char* end = nullptr;
        unsigned long long v = std::strtoull(w.c_str(), &end, 10);
        // strtoull accepts a minus sign and wraps the value round, so "-1" would pass as a huge
        // number without the explicit check.
        if (errno || *end || w.empty() || w[0] == '-') Fail("\"" + w + "\" is no whole number in range");
        return v;
    }
    uint64_t Hex() {
        const std::string& w = Word();
        errno = 0;
        char* end = nullptr;
        unsigned long long v = std::strtoull(w.c_str(), &end, 16);
        // The length must be exactly 16, matching the zero-padded form Write produces, so a
        // fingerprint that lost digits is refused.
        if (errno || *end || w.size() != 16) Fail("\"" + w + "\" is no 16-digit fingerprint");
        return v;
    }
    double Real() {
        const std::string& w = Word();
        errno = 0;
        char* end = nullptr;
        double v = std::strtod(w.c_str(), &end);
        // A NaN differs from itself and fails v == v; the bounds also keep out infinities.
        if (errno || *end || w.empty() || !(v == v) || v > 1e9 || v < -1e9)
            Fail("\"" + w + "\" is no number");
        return v;
    }
    float Float() {
        const std::string& w = Word();
        errno = 0;
        char* end = nullptr;
        float v = std::strtof(w.c_str(), &end);
        if (errno || *end || w.empty() || !(v == v) || v > 1e9f || v < -1e9f)
            Fail("\"" + w + "\" is no number");
        return v;
    }
    /// "step" or "step*count"; a step without a point is a whole number of tenths of a millisecond.
    std::pair<float, long long> Steps() {
        const std::string w = Word();
        size_t star = w.find('*');
        // Without a star, find gives npos and substr returns the whole word, leaving the count at
        // 1.
        std::string step = w.substr(0, star);
        long long count = 1;
        if (star != std::string::npos) {
            errno = 0;
            char* end = nullptr;
            count = std::strtoll(w.c_str() + star + 1, &end, 10);
            if (errno || *end || star + 1 == w.size() || count < 1 || count > 100000000)
                Fail("\"" + w + "\" is no time step with a count");
        }
        errno = 0;
        char* end = nullptr;
        float dt = 0;
        // A point or exponent marks a value in seconds. "167*3" is three steps of 167/1e4 = 0.0167
        // s, while "0.0166666675*120" is 120 steps of that exact value.
        if (step.find_first_of(".eE") == std::string::npos) {
            long long n = std::strtoll(step.c_str(), &end, 10);
            if (errno || *end || step.empty() || n < 0 || n >= 100000000)
                Fail("\"" + w + "\" is no time step");
            dt = float(n) / 1e4f;
        } else {
            dt = std::strtof(step.c_str(), &end);
            if (errno || *end || !(dt == dt) || dt > 1e9f) Fail("\"" + w + "\" is no time step");
            if (!(dt >= 0)) Fail("a time step below zero");
        }
        return {dt, count};
    }
    template <size_t N>
    size_t OneOf(const std::array<const char*, N>& names) {
        const std::string& w = Word();
        for (size_t i = 0; i < N; ++i)
            if (w == names[i]) return i;
        // Fail never returns, so no return value is needed after the loop.
        Fail("\"" + w + "\" is not one of the names allowed here");
    }
    std::vector<std::string> Names() const { return {words_.begin() + 1, words_.end()}; }
    // Joins the words with single spaces, so longer gaps in the original line are not kept.
    std::string Rest() const {
        std::string s;
        for (size_t i = 1; i < words_.size(); ++i) s += (i > 1 ? " " : "") + words_[i];
        return s;
    }

private:
    std::string_view text_;
    const std::string& shown_;
    size_t pos_ = 0;
    int lineNo_ = 0;
    std::vector<std::string> words_;
    size_t word_ = 0;
};

}  // namespace

// The order of the lines up to "dt0" is part of the format: Parse asks for them one after another
// and refuses any other order.
std::string ReplayFile::Write() const {
    std::string out;
    out += std::string(kMagic) + " " + std::to_string(kVersion) + "\n";
    out += "level " + std::to_string(level) + "\n";
    out += "seed " + std::to_string(seed) + "\n";
    out += "screen " + std::to_string(width) + " " + std::to_string(height) + "\n";
    out += "skins " + std::to_string(carSkin) + " " + std::to_string(personSkin) + " " +
           std::to_string(trailSkin) + "\n";
    out += std::string("video ") + (quickVideo ? "quick" : "countdown") + "\n";
    out += std::string("city ") + (cityUsed ? "1" : "0") + (cityGuideDone ? " 1" : " 0") + "\n";
    out += std::string("start ") + (sceneStart ? "scene" : "refresh") + "\n";
    out += "cold";
    for (const std::string& name : cold) out += " " + name;
    out += "\n";
    if (!board) {
        out += "board none\n";
    } else {
        out += "board " + std::to_string(boardTime) + " " + std::to_string(boardWalk) + " " +
               std::to_string(boardCars.size()) + "\n";
        for (const CarTempData& c : boardCars)
            out += "c " + std::to_string(int(c.canMove)) + " " + std::to_string(int(c.scale)) + " " +
                   F(c.pos.x) + " " + F(c.pos.y) + " " + F(c.pos.z) + " " + std::to_string(c.paint) + "\n";
    }
    out += "coin " + (coinCycle >= 0 ? D(coinCycle) : std::string("none")) + "\n";
    out += "phase " + D(phase) + "\n";
    out += "dt0 " + F(startDt) + "\n";
    // The next event to write. It is shared by the calls of the lambda below, so no event is
    // written twice, and it relies on the events being in frame order.
    size_t e = 0;
    auto eventsUpTo = [&](int frame) {
        for (; e < events.size() && events[e].frame <= frame; ++e) {
            const ReplayEvent& ev = events[e];
            std::string f = std::to_string(ev.frame);
            switch (ev.kind) {
                case ReplayEvent::Kind::Pointer:
                    out += "p " + f + " " + std::to_string(ev.pointer.id) + " " +
                           kPhases[size_t(ev.pointer.phase)] + " " + F(ev.pointer.position.x) + " " +
                           F(ev.pointer.position.y) + "\n";
                    break;
                case ReplayEvent::Kind::Key:
                    out +=
                        "k " + f + " " + kKeys[size_t(ev.key.key)] + (ev.key.down ? " down" : " up") + "\n";
                    break;
                case ReplayEvent::Kind::Scroll:
                    out += "s " + f + " " + F(ev.scroll.position.x) + " " + F(ev.scroll.position.y) + " " +
                           F(ev.scroll.delta.x) + " " + F(ev.scroll.delta.y) + "\n";
                    break;
                case ReplayEvent::Kind::Screen:
                    out += "r " + f + " " + std::to_string(ev.width) + " " + std::to_string(ev.height) + "\n";
                    break;
            }
        }
    };
    // Inputs of the build's own frame go before the first step line, since no step belongs to
    // frame 0.
    eventsUpTo(0);
    // Up to 16 steps a line, equal neighbours as one "step*count".
    std::string line;
    int tokens = 0;
    for (size_t i = 0; i < dts.size();) {
        size_t j = i;
        while (j < dts.size() && dts[j] == dts[i]) ++j;
        line += " " + Step(dts[i]) + (j - i > 1 ? "*" + std::to_string(j - i) : "");
        // The line is closed at 16 entries or after the last step. By then frames 1 to j are
        // written, so inputs up to frame j may follow: "0.0166666675*120 167 166" at the start
        // makes j 122. Parse relies on this, as it refuses an input whose frame has no step yet.
        if (++tokens == 16 || j == dts.size()) {
            out += "t" + line + "\n";
            line.clear();
            tokens = 0;
            eventsUpTo(int(j));
        }
        i = j;
    }
    eventsUpTo(INT32_MAX);
    out += "outcome " + outcome + "\n";
    char h[24];
    std::snprintf(h, sizeof h, "%016" PRIx64, hash);
    out += "end " + std::to_string(dts.size()) + " " + h + "\n";
    return out;
}

ReplayFile ReplayFile::Parse(std::string_view text, const std::string& shown) {
    Reader r(text, shown);
    ReplayFile f;
    // Tested apart from the version, so that some other kind of file and a replay of another
    // version get different messages.
    if (!r.NextLine() || r.Head() != kMagic || r.Count() != 2)
        throw Error(shown + ": not a replay file (it must begin with \"" + kMagic + " " +
                    std::to_string(kVersion) + "\")");
    r.Expect(kMagic, 1);
    const std::string& version = r.Word();
    if (version != std::to_string(kVersion))
        throw Error(shown + ": a replay of version " + version + "; this game reads version " +
                    std::to_string(kVersion) + " only");
    // Steps to the next line and checks it. Running out of text here is reported as a file cut
    // short, naming the line that was due.
    auto next = [&](const char* key, size_t args) {
        if (!r.NextLine()) throw Error(shown + ": cut short before \"" + key + "\"");
        r.Expect(key, args);
    };
    next("level", 1);
    f.level = int(r.Int(1, 1000000));
    next("seed", 1);
    f.seed = r.Unsigned();
    next("screen", 2);
    f.width = int(r.Int(1, 8192));
    f.height = int(r.Int(1, 8192));
    next("skins", 3);
    f.carSkin = int(r.Int(0, 1000));
    f.personSkin = int(r.Int(0, 1000));
    f.trailSkin = int(r.Int(0, 1000));
    next("video", 1);
    // The position in the list is the answer: "countdown" is 0 and gives false, "quick" is 1 and
    // gives true.
    f.quickVideo = r.OneOf(std::array<const char*, 2>{"countdown", "quick"}) == 1;
    next("city", 2);
    f.cityUsed = r.Int(0, 1) == 1;
    f.cityGuideDone = r.Int(0, 1) == 1;
    next("start", 1);
    f.sceneStart = r.OneOf(std::array<const char*, 2>{"refresh", "scene"}) == 1;
    // Takes any number of names, including none, so the helper with its fixed count of values does
    // not fit.
    if (!r.NextLine() || r.Head() != "cold") r.Fail("expected \"cold\" and the pieces still to load");
    f.cold = r.Names();
    if (!r.NextLine() || r.Head() != "board") r.Fail("expected \"board\"");
    // The word count tells the two forms apart: "board none" has two words, "board 77 9 2" has
    // four.
    if (r.Count() == 2) {
        r.Expect("board", 1);
        r.OneOf(std::array<const char*, 1>{"none"});
    } else {
        r.Expect("board", 3);
        f.board = true;
        f.boardTime = int(r.Int(-1000000, 1000000));
        f.boardWalk = int(r.Int(-1000000, 1000000));
        // This many "c" lines must follow directly; in the example above it is 2.
        long long cars = r.Int(0, 10000);
        for (long long i = 0; i < cars; ++i) {
            if (!r.NextLine()) throw Error(shown + ": cut short in the board's cars");
            r.Expect("c", 6);
            CarTempData c;
            // The range is checked before the cast, so no number outside it becomes an enum value.
            c.canMove = MoveType(r.Int(0, 1));
            c.scale = CarScale(r.Int(0, 2));
            c.pos.x = r.Float();
            c.pos.y = r.Float();
            c.pos.z = r.Float();
            c.paint = int(r.Int(-1, 1000));
            f.boardCars.push_back(c);
        }
    }
    next("coin", 1);
    // Looks at the value without moving the cursor, so Real can still take the same word.
    if (r.Names()[0] == "none") {
        f.coinCycle = -1;
    } else {
        f.coinCycle = r.Real();
        if (f.coinCycle < 0) r.Fail("the coin bubble's cycle below zero");
    }
    next("phase", 1);
    f.phase = r.Real();
    next("dt0", 1);
    f.startDt = r.Float();
    if (!(f.startDt >= 0)) r.Fail("a time step below zero");
    bool ended = false;
    int lastFrame = 0;
    while (r.NextLine()) {
        if (ended) r.Fail("lines after \"end\"");
        const std::string head = r.Head();
        if (head == "t") {
            if (r.Count() < 2) r.Fail("t takes one or more time steps");
            // The count always agrees here; the call serves to put the cursor on the first step.
            r.Expect("t", r.Count() - 1);
            for (size_t k = 1; k < r.Count(); ++k) {
                auto [dt, n] = r.Steps();
                // Checked before the insert, because a few characters such as "1*100000000" can
                // ask for a huge amount of memory and several could add up.
                if (f.dts.size() + size_t(n) > 100000000) r.Fail("too many frames");
                f.dts.insert(f.dts.end(), size_t(n), dt);
            }
        } else if (head == "p" || head == "k" || head == "s" || head == "r") {
            ReplayEvent ev;
            r.Expect(head.c_str(), head == "p" || head == "s" ? 5 : 3);
            // The upper bound is the number of steps read so far, so an input for frame 5 needs at
            // least five steps above it, and before the first step line only frame 0 is allowed.
            ev.frame = int(r.Int(0, int64_t(f.dts.size())));
            // Equal frames are accepted, and inputs of one frame keep their order in the file.
            if (ev.frame < lastFrame) r.Fail("input out of frame order");
            lastFrame = ev.frame;
            if (head == "p") {
                ev.kind = ReplayEvent::Kind::Pointer;
                ev.pointer.id = int(r.Int(0, 64));
                ev.pointer.phase = qe::PointerPhase(r.OneOf(kPhases));
                ev.pointer.position.x = r.Float();
                ev.pointer.position.y = r.Float();
            } else if (head == "k") {
                ev.kind = ReplayEvent::Kind::Key;
                ev.key.key = qe::Key(r.OneOf(kKeys));
                ev.key.down = r.OneOf(std::array<const char*, 2>{"up", "down"}) == 1;
            } else if (head == "r") {
                ev.kind = ReplayEvent::Kind::Screen;
                ev.width = int(r.Int(1, 8192));
                ev.height = int(r.Int(1, 8192));
            } else {
                ev.kind = ReplayEvent::Kind::Scroll;
                ev.scroll.position.x = r.Float();
                ev.scroll.position.y = r.Float();
                ev.scroll.delta.x = r.Float();
                ev.scroll.delta.y = r.Float();
            }
            f.events.push_back(ev);
        } else if (head == "outcome") {
            f.outcome = r.Rest();
        } else if (head == "end") {
            r.Expect("end", 2);
            // Cross-checks the steps read against the recorded count, which catches a step line
            // lost or altered in the middle.
            if (r.Int(0, INT32_MAX) != f.Frames()) r.Fail("the frame count does not match the time steps");
            f.hash = r.Hex();
            ended = true;
        } else {
            r.Fail("unknown line \"" + head + "\"");
        }
    }
    // The closing line is the proof that the file is whole; a missing "outcome" line, by contrast,
    // just leaves that text empty.
    if (!ended) throw Error(shown + ": cut short (no \"end\" line)");
    return f;
}

ReplayFile ReplayFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until Parse returns, and the result holds its own copies, so
    // nothing points into the text afterwards.
    return Parse(text.str(), path);
}
