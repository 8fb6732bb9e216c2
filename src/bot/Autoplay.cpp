/*
 * Drives a LevelBot over a range of levels in two modes and turns what happened into text and an
 * exit code. Run reads the recorded wins first, boots the bot on the first level, then alternates
 * PlayCurrent and NextLevel and keeps the outcomes for the summary. RunRandom needs no recordings:
 * one RandomTally passes through all its levels and is judged together with the totals of
 * TrafficWatch. In both, a level that goes wrong is reported and play goes on, while a failed Boot
 * or NextLevel ends the run with 1.
 */
#include "bot/Autoplay.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "bot/LevelBot.h"
#include "bot/TrafficWatch.h"
#include "engine/assets/AssetLoader.h"

int Autoplay::Run(qe::HeadlessRunner& run, const qe::AssetLoader& loader, const AutoplayOptions& options,
                  std::FILE* out) {
    const char* kSolutions = "levels/solutions.json";
    std::map<int, LevelSolution> solutions;
    // A missing file is thrown as an error too, so that it takes the same way out as one that
    // cannot be parsed, before the game is driven at all.
    try {
        std::optional<std::string> text = loader.ReadText(kSolutions);
        if (!text) throw std::runtime_error(std::string(kSolutions) + ": missing");
        solutions = LevelSolution::LoadAll(*text, kSolutions);
    } catch (const std::exception& e) {
        std::fprintf(out, "autoplay: %s\n", e.what());
        return 1;
    }
    auto start = std::chrono::steady_clock::now();
    LevelBot bot(run, std::move(solutions));
    std::string error;
    if (!bot.Boot(options.levels.from, &error)) {
        std::fprintf(out, "autoplay: %s\n", error.c_str());
        return 1;
    }
    std::vector<LevelOutcome> outcomes;
    int played = 0;
    for (int loop = 0; loop < options.loops; ++loop) {
        for (int level = options.levels.from; level <= options.levels.to; ++level) {
            // Boot has already opened the first level, so only later ones need the change. A
            // second loop also comes through here, going from the last level back to the first.
            if (played > 0 && !bot.NextLevel(level, &error)) {
                std::fprintf(out, "autoplay: %s\n", error.c_str());
                return 1;
            }
            LevelOutcome o = bot.PlayCurrent();
            std::fprintf(out, "%s\n", AutoplayReport::Line(o).c_str());
            // Flushed per level so that the finished lines are out even if a later level hangs or
            // crashes.
            std::fflush(out);
            outcomes.push_back(std::move(o));
            if (++played % AutoplayOptions::kMemoryEvery == 0)
                std::fprintf(out, "resident memory after %d levels: %.1f MiB\n", played,
                             AutoplayReport::ResidentKiB() / 1024.0);
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(out, "%s\n", AutoplayReport::Summary(outcomes, seconds).c_str());
    // One failed outcome from any loop is enough for 1, even if the same level passed in another.
    for (const LevelOutcome& o : outcomes)
        if (!o.Passed()) return 1;
    return 0;
}

int Autoplay::RunRandom(qe::HeadlessRunner& run, const AutoplayOptions& options, std::FILE* out) {
    auto start = std::chrono::steady_clock::now();
    TrafficWatch watch(run.GetWorld());
    // No solutions are handed over, since PlayRandom draws its swipes from the model and never
    // looks a recording up.
    LevelBot bot(run, {});
    std::string error;
    if (!bot.Boot(options.levels.from, &error)) {
        std::fprintf(out, "random play: %s\n", error.c_str());
        return 1;
    }
    RandomTally tally;
    int played = 0;
    for (int level = options.levels.from; level <= options.levels.to; ++level) {
        if (played > 0 && !bot.NextLevel(level, &error)) {
            std::fprintf(out, "random play: %s\n", error.c_str());
            return 1;
        }
        ++played;
        // The watch counts over the whole run. Taking its totals and the swipe tally before the
        // level lets the line show this level's share: 40 swipes before and 52 after print as 12.
        long overlaps = watch.Total().overlaps, offGate = watch.Total().offGate;
        int swipes = tally.swipes;
        LevelOutcome o = bot.PlayRandom(options.seed, options.swipes, tally);
        std::fprintf(out, "level %d: %d swipes%s%s%s%s%s\n", o.level, tally.swipes - swipes,
                     o.won ? ", won" : "", o.why.empty() ? "" : ", ", o.why.c_str(),
                     watch.Total().overlaps > overlaps ? ", cars ran into each other" : "",
                     watch.Total().offGate > offGate ? ", a car left away from the gate" : "");
        std::fflush(out);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const TrafficWatch::Counts& c = watch.Total();
    std::fprintf(out,
                 "random play: %d runs, %d swipes, %ld physics steps checked in %.1f s (seed %u)\n"
                 "  rest off the model's cell: %d runs\n"
                 "  cars deeper than %.2f in each other: %ld steps (deepest %.2f)\n"
                 "  cars gone: %ld, away from the gate: %ld\n"
                 "  runs ended by a pedestrian or a fail panel: %d\n",
                 tally.runs, tally.swipes, c.steps, seconds, options.seed, tally.restViolations,
                 double(TrafficWatch::kContactDepth), c.overlaps, double(c.deepest), c.gone, c.offGate,
                 tally.stopped);
    if (!watch.First().empty()) std::fprintf(out, "  first: %s\n", watch.First().c_str());
    // Runs stopped by a pedestrian or a fail panel are printed but do not count against the
    // result, as random swipes can lead there by the game's own rules.
    return tally.restViolations == 0 && c.overlaps == 0 && c.offGate == 0 ? 0 : 1;
}
