#pragma once
// The autoplay's level range, its line per level, its summary and the process's resident memory.
#include <string>
#include <vector>

/// Levels FROM-TO (or one level N), inclusive.
struct LevelRange {
    int from = 1;
    int to = 1;
    /// Reads "FROM-TO" or "N" with 1 <= FROM <= TO <= `last`; false with `error` saying what is wrong.
    static bool Parse(const std::string& text, int last, LevelRange* out, std::string* error);
};

/// How one level went.
struct LevelOutcome {
    int level = 0;
    int cars = 0;
    int swipes = 0;   ///< steps used
    int walk = 0;     ///< step budget
    int seconds = 0;  ///< seconds of the level clock used
    int time = 0;     ///< time budget
    bool won = false;
    std::string why;        ///< what went wrong, when not won
    int crowdedSwipes = 0;  ///< swipes made with a pedestrian still on the car's way after the bot's wait

    /// Won, and neither budget overrun.
    bool Passed() const { return won && swipes <= walk && seconds <= time; }
};

class AutoplayReport {
public:
    /// "level 37: 12 cars, 14/20 swipes, 23/90 s, won" (or "FAILED: why"), and how many swipes went ahead
    /// with a pedestrian on the way.
    static std::string Line(const LevelOutcome& outcome);
    /// Totals, levels per minute of `realSeconds`, and the failed levels by number.
    static std::string Summary(const std::vector<LevelOutcome>& outcomes, double realSeconds);
    /// The resident set of this process in KiB, 0 where it cannot be read.
    static long ResidentKiB();
};
