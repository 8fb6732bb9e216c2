/*
 * Makes level files in parallel and checks finished ones. Make stages the generator's templates,
 * then worker threads take level numbers from a shared counter; level 1 is compiled from a map in
 * the model folder, the others from generated lots, retried over seeds until one compiles with a
 * proven fewest-swipe win. Each level is written once it is made, while the wins are collected
 * under a mutex and merged into one solutions file after the threads have joined. Check reads
 * these files back and passes each level with its win to LevelChecker.
 */
#include "tools/levels/LevelPipeline.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "tools/levelc/LevelCompiler.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelPlan.h"
#include "tools/levels/RoutePainter.h"
#include "tools/mapgen/ProduceCarMap.h"

namespace fs = std::filesystem;

namespace {

constexpr int kAttempts = 60;             // seeds tried per level before giving up
constexpr int kGeneratorAttempts = 2000;  // lots the generator may reject per seed
constexpr size_t kSearchStates = 200'000;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error(p.string() + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error(p.string() + ": cannot be written");
}

// Shared by the workers: the mutex covers both the count and the printing, so their output does
// not interleave.
class Progress {
public:
    Progress(int total, bool show) : total_(total), show_(show), start_(std::chrono::steady_clock::now()) {}
    void Step() {
        std::lock_guard lock(mutex_);
        int done = ++done_;
        if (!show_) return;
        // Integer division rounds down: 30 of 120 levels fill 10 of 40 marks, and the bar is full
        // only at the last level.
        int width = 40, filled = done * width / total_;
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        std::fprintf(stderr, "\r[%s%s] %d/%d levels, %.1f s", std::string(size_t(filled), '#').c_str(),
                     std::string(size_t(width - filled), '.').c_str(), done, total_, s);
        if (done == total_) std::fputc('\n', stderr);
        std::fflush(stderr);
    }

private:
    int total_;
    bool show_;
    int done_ = 0;
    std::mutex mutex_;
    std::chrono::steady_clock::time_point start_;
};

struct Made {
    LevelDataSO data;
    LevelSolution solution;
};

CompileOptions OptionsFor(const LevelPlan& plan) {
    CompileOptions o;
    o.level = plan.level;
    o.walkSlack = plan.walkSlack;
    o.timeFactor = plan.timeFactor;
    o.timeExtra = plan.timeExtra;
    o.solve.maxStates = kSearchStates;
    return o;
}

Made Finish(const CompileResult& r) {
    return {r.data, {r.data.level, r.solution.proven, r.solution.lowerBound, r.solution.moves}};
}

// The plan's slack is replaced by 6. Unlike a generated level, an unproven result is accepted
// here, as there is no other map to try.
Made MakeTutorial(const MakeOptions& options) {
    LevelPlan plan = LevelPlan::For(1);
    plan.walkSlack = 6;
    TmxMap map = TmxMap::Load((fs::path(options.modelDir) / "Tutorial.tmx").string());
    return Finish(LevelCompiler::Compile(map, OptionsFor(plan)));
}

// Tries up to kAttempts seeds, each with a fresh generator, and returns the first level that
// passes. lastError keeps the latest reason for the final exception.
Made MakeGenerated(const MakeOptions& options, int level) {
    LevelPlan plan = LevelPlan::For(level);
    std::string lastError = "no attempt";
    // Steers the generator between minCars and maxCars: a failed run raises the limit by 30
    // percent, an overfull lot lowers it by 15. From 100 it goes to 130, then to 110.5, passed on
    // as 110. With maxCars 0 a fixed 500 is used and these changes have no effect.
    double limit = LevelPlan::FailureLimit(plan.minCars);
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        ProduceCarMap gen;
        gen.dataFolder = options.workDir;
        gen.seed = LevelPlan::Seed(level, attempt);
        gen.startWait = gen.attemptWait = 0;
        gen.maxAttempts = kGeneratorAttempts;
        gen.needMapNums = 1;
        gen.levelFileName = "lv_";
        gen.levelFileStartIndex = level;
        gen.minNeedCar = plan.minCars;
        gen.wrongProduceTimes = plan.maxCars == 0 ? 500 : int(limit);
        gen.crowedRate = plan.crowedRate;
        gen.produceSmallSet = plan.small, gen.produceMiddleSet = plan.middle, gen.produceBigSet = plan.big;
        gen.produceObstacleMinSet = plan.obstacleMin, gen.produceObstacleMaxSet = plan.obstacleMax;
        gen.emptyWall = plan.emptyWall;
        gen.levelPeopleNums = plan.pedestrians;
        gen.Awake();
        if (!gen.Start() || gen.written.empty()) {
            lastError = "the generator made no lot with " + std::to_string(plan.minCars) + " cars";
            limit *= 1.3;
            continue;
        }
        if (plan.maxCars > 0 && gen.produceCarNums > plan.maxCars) {
            lastError = "the generator's lots held too many cars";
            limit *= 0.85;
            continue;
        }
        const std::string& file = gen.written.back();
        // A throw in here costs one attempt; one from the generator above leaves the function and
        // fails the level.
        try {
            std::string text = ReadFile(file);
            if (plan.pedestrians > 0) {
                // Pedestrians walk only where the recorded win never drives, so the win stays a win.
                CompileResult bare = LevelCompiler::Compile(TmxMap::Parse(text, file), OptionsFor(plan));
                // The bare compile serves to learn which cells the win drives over. The file is
                // then rewritten so that it matches the painted text compiled next.
                RoutePainter::Paint(text, file, plan.pedestrians, gen.seed,
                                    RoutePainter::SweptCells(bare.data, bare.solution.moves));
                WriteFile(file, text);
            }
            CompileResult r = LevelCompiler::Compile(TmxMap::Parse(text, file), OptionsFor(plan));
            // The walk budget is counted from the fewest swipes, so an unproven count could make
            // it too generous.
            if (!r.solution.proven) {
                lastError = "fewest swipes not proven";
                continue;
            }
            return Finish(r);
        } catch (const std::exception& e) {
            lastError = e.what();
        }
    }
    throw std::runtime_error("level " + std::to_string(level) + ": no seed gave a sound level (" + lastError +
                             ")");
}

// Has to run before the workers start, as their generators all use this work folder. Templates
// from an earlier run are overwritten.
void StageModel(const MakeOptions& options) {
    fs::path data = fs::path(options.workDir) / "DevRes" / "Data";
    fs::create_directories(data / "NewMaps");
    for (const char* f : {"LevelModel.tmx", "PeopleModel.txt", "QuillonTiles.tsx", "QuillonTiles.png"})
        fs::copy_file(fs::path(options.modelDir) / f, data / f, fs::copy_options::overwrite_existing);
}

}  // namespace

bool LevelPipeline::Make(const MakeOptions& options) {
    try {
        StageModel(options);
        fs::create_directories(options.outDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillon-levels: %s\n", e.what());
        return false;
    }
    // The generator's per-map messages would drown the progress bar.
    qe::Log::SetQuiet(true);
    int total = options.to - options.from + 1;
    Progress progress(total, options.progress);
    std::map<int, Made> made;
    std::vector<std::string> errors;
    std::mutex mutex;
    std::atomic<int> next{options.from};
    auto work = [&] {
        // The atomic increment gives each level to exactly one worker; a worker stops once its
        // number is past the last level.
        for (int level = next++; level <= options.to; level = next++) {
            // Exceptions must end inside the loop: one leaving a thread function would terminate
            // the program.
            try {
                Made m = level == 1 ? MakeTutorial(options) : MakeGenerated(options, level);
                WriteFile(fs::path(options.outDir) / ("lv_" + std::to_string(level) + ".json"),
                          m.data.ToJson() + "\n");
                std::lock_guard lock(mutex);
                made.emplace(level, std::move(m));
            } catch (const std::exception& e) {
                std::lock_guard lock(mutex);
                errors.push_back(e.what());
            }
            progress.Step();
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < std::max(1, options.jobs); ++i) threads.emplace_back(work);
    // After the joins no worker touches made or errors, so both are read without the mutex.
    for (auto& t : threads) t.join();
    qe::Log::SetQuiet(false);
    for (const auto& e : errors) std::fprintf(stderr, "quillon-levels: %s\n", e.c_str());
    // One failed level leaves the solutions file as it was, although the levels that succeeded are
    // already written.
    if (!errors.empty()) return false;

    // Solutions of levels outside this run are kept.
    std::map<int, LevelSolution> solutions;
    fs::path solutionsFile = fs::path(options.outDir) / kSolutionsFile;
    if (fs::exists(solutionsFile)) {
        try {
            solutions = LevelSolution::LoadAll(ReadFile(solutionsFile), solutionsFile.string());
        } catch (const std::exception& e) {
            // solutions stays empty here, so the new file holds just this run's wins.
            std::fprintf(stderr, "quillon-levels: %s; writing it anew\n", e.what());
        }
    }
    for (auto& [level, m] : made) solutions[level] = m.solution;
    WriteFile(solutionsFile, LevelSolution::SaveAll(solutions));
    return true;
}

int LevelPipeline::Check(const CheckOptions& options) {
    fs::path dir(options.dir);
    std::map<int, LevelSolution> solutions;
    try {
        solutions = LevelSolution::LoadAll(ReadFile(dir / kSolutionsFile), (dir / kSolutionsFile).string());
    } catch (const std::exception& e) {
        // Carries on with an empty map, so the levels are checked with a null solution.
        std::fprintf(stderr, "%s\n", e.what());
    }
    int faulty = 0;
    for (int n = options.from; n <= options.to; ++n) {
        std::string name = "lv_" + std::to_string(n) + ".json";
        std::vector<std::string> faults;
        try {
            LevelDataSO d = LevelDataSO::FromJson(ReadFile(dir / name), name);
            auto it = solutions.find(n);
            faults = LevelChecker::Check(d, n, it == solutions.end() ? nullptr : &it->second);
        } catch (const std::exception& e) {
            // A file that cannot be read or parsed counts as one faulty level, and the run goes
            // on.
            faults.push_back(e.what());
        }
        for (const auto& f : faults) std::fprintf(stderr, "%s: %s\n", name.c_str(), f.c_str());
        // Counts files, not faults: three faults in one file add 1.
        faulty += faults.empty() ? 0 : 1;
    }
    return faulty;
}
