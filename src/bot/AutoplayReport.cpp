/*
 * Reads the level range from text and words the results of autoplay. Line and Summary both judge a
 * level by LevelOutcome::Passed, so a win over budget counts as failed in each. Parse checks the
 * form first and the bounds second, and ResidentKiB stands apart, reading the figure from Linux's
 * proc file system.
 */
#include "bot/AutoplayReport.h"

#include <unistd.h>
#include <charconv>
#include <cstdio>
#include <fstream>

namespace {

// Succeeds only if the whole of [begin, end) is one number that fits an int: an empty stretch,
// "12x" and an overflowing value all fail.
bool Number(const std::string& text, size_t begin, size_t end, int* out) {
    auto r = std::from_chars(text.data() + begin, text.data() + end, *out);
    return begin < end && r.ec == std::errc() && r.ptr == text.data() + end;
}

}  // namespace

bool LevelRange::Parse(const std::string& text, int last, LevelRange* out, std::string* error) {
    size_t dash = text.find('-');
    LevelRange r;
    // The split is at the first dash, so "1-2-3" fails on "2-3" and "-5" fails on the empty part
    // before the dash.
    bool ok = dash == std::string::npos
                  ? Number(text, 0, text.size(), &r.from)
                  : Number(text, 0, dash, &r.from) && Number(text, dash + 1, text.size(), &r.to);
    // "7" becomes 7-7; without this `to` would keep its default of 1.
    if (dash == std::string::npos) r.to = r.from;
    if (!ok) {
        *error = "levels must be given as FROM-TO or N, such as 1-500";
        return false;
    }
    if (r.from < 1 || r.to > last || r.from > r.to) {
        *error = "levels " + text + " are not within 1-" + std::to_string(last) + " in rising order";
        return false;
    }
    *out = r;
    return true;
}

std::string AutoplayReport::Line(const LevelOutcome& o) {
    char text[160];
    std::snprintf(text, sizeof text, "level %d: %d cars, %d/%d swipes, %d/%d s, ", o.level, o.cars, o.swipes,
                  o.walk, o.seconds, o.time);
    std::string line = text;
    // Three cases: a level won in 21 of 20 swipes is not Passed but still `won`, so it reads as
    // over budget.
    if (o.Passed())
        line += "won";
    else if (o.won)
        line += "FAILED: won over budget";
    else
        line += "FAILED: " + (o.why.empty() ? std::string("not won") : o.why);
    if (o.crowdedSwipes > 0)
        line += " (" + std::to_string(o.crowdedSwipes) + " swipes with a pedestrian on the way)";
    return line;
}

std::string AutoplayReport::Summary(const std::vector<LevelOutcome>& outcomes, double realSeconds) {
    int passed = 0;
    std::string failed;
    for (const LevelOutcome& o : outcomes) {
        if (o.Passed()) {
            ++passed;
            continue;
        }
        if (!failed.empty()) failed += ' ';
        failed += std::to_string(o.level);
    }
    // Outcomes are counted, not distinct levels: in a soak run a level failing twice is listed
    // twice.
    int played = int(outcomes.size());
    char text[200];
    std::snprintf(text, sizeof text,
                  "autoplay: %d levels played, %d won, %d failed in %.1f s (%.1f levels per minute)", played,
                  passed, played - passed, realSeconds, realSeconds > 0 ? played * 60.0 / realSeconds : 0.0);
    std::string summary = text;
    if (!failed.empty()) summary += "\nfailed levels: " + failed;
    return summary;
}

long AutoplayReport::ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // The second field of statm is in pages, so 25600 pages of 4096 bytes give 25600 * 4 = 102400
    // KiB.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
