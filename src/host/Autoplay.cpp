/*
 * Loads the recorded solutions, boots the bot on the first level and then steps it through the
 * range loop by loop, collecting a LevelOutcome for each level. A failed load, boot or level
 * change ends the run at once without a summary, while a lost level is only recorded and turns the
 * result into 1 at the end.
 */
#include "host/Autoplay.h"

#include <chrono>
#include <stdexcept>
#include <vector>

#include "engine/assets/AssetLoader.h"
#include "host/LevelBot.h"

int Autoplay::Run(qe::HeadlessRunner& run, const qe::AssetLoader& loader, const AutoplayOptions& options,
                  std::FILE* out) {
    const char* kSolutions = "levels/solutions.json";
    std::map<int, LevelSolution> solutions;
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
            // Boot has already opened the first level, so only the very first pass skips
            // NextLevel. Testing the count and not the level makes a second loop over 3-5 go from
            // 5 back to 3.
            if (played > 0 && !bot.NextLevel(level, &error)) {
                std::fprintf(out, "autoplay: %s\n", error.c_str());
                return 1;
            }
            LevelOutcome o = bot.PlayCurrent();
            std::fprintf(out, "%s\n", AutoplayReport::Line(o).c_str());
            std::fflush(out);
            outcomes.push_back(std::move(o));
            // The count runs on across loops: three loops over 1-50 report once, after the 100th
            // level.
            if (++played % AutoplayOptions::kMemoryEvery == 0)
                std::fprintf(out, "resident memory after %d levels: %.1f MiB\n", played,
                             AutoplayReport::ResidentKiB() / 1024.0);
        }
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(out, "%s\n", AutoplayReport::Summary(outcomes, seconds).c_str());
    for (const LevelOutcome& o : outcomes)
        if (!o.Passed()) return 1;
    return 0;
}
