/*
 * Plants one fault at a time in the compiled tutorial and expects the checker to name it, then
 * tests the level plan and the pipeline built around it. Tutorial supplies sound data with its
 * winning moves, and a Spoil entry changes that copy before Check sees it. The plan test walks the
 * level numbers upwards and holds each plan to limits that depend on the number. The pipeline test
 * makes the same levels twice into separate folders, checks them and compares the texts.
 */
#include "tools/levels/LevelChecker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "tools/levelc/LevelCompiler.h"
#include "tools/levels/LevelPipeline.h"
#include "tools/levels/LevelPlan.h"

namespace {

struct Good {
    LevelDataSO data;
    LevelSolution solution;
};

Good Tutorial() {
    CompileOptions o;
    o.level = 1;
    CompileResult r = LevelCompiler::Compile(
        TmxMap::Load(std::string(QUILLON_ASSETS_DIR) + "/DevRes/Data/Tutorial.tmx"), o);
    // The solution is recorded under level 1, the number that the tests pass to Check.
    return {r.data, {1, true, r.solution.lowerBound, r.solution.moves}};
}

TEST(LevelCheckerTest, TheTutorialIsSound) {
    Good g = Tutorial();
    EXPECT_EQ(LevelChecker::Check(g.data, 1, &g.solution), std::vector<std::string>{});
}

struct Spoil {
    const char* name;
    void (*spoil)(Good&);
    const char* fault;
};

class LevelCheckerFaultTest : public testing::TestWithParam<Spoil> {};

TEST_P(LevelCheckerFaultTest, NamesTheFault) {
    Good g = Tutorial();
    GetParam().spoil(g);
    std::vector<std::string> faults =
        LevelChecker::Check(g.data, 1, g.solution.level ? &g.solution : nullptr);
    std::string all;
    // The faults are joined and searched for a part of the text, so a case may cause further
    // faults besides the one it names.
    for (const auto& f : faults) all += f + "\n";
    EXPECT_NE(all.find(GetParam().fault), std::string::npos) << all;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LevelCheckerFaultTest,
    testing::Values(
        Spoil{"OneBend", [](Good& g) { g.data.LeftDownRoadList.pop_back(); },
              "LeftDownRoadList holds 1 bends, not 2"},
        Spoil{"NoRightRoad",
              [](Good& g) {
                  // horRoadList holds the left road too, so clearing it would remove both.
                  // Comparing x exactly works because a road's cells share the column of its bend.
                  std::erase_if(g.data.horRoadList,
                                [&](const qe::Vec3& c) { return c.x == g.data.RightTopRoad.x; });
              },
              "the right road strip is empty"},
        Spoil{"NoBottomRoad", [](Good& g) { g.data.verRoadList.clear(); }, "the bottom road strip is empty"},
        Spoil{"WrongCount", [](Good& g) { g.data.allCarNums = 5; },
              "allCarNums is 5 but the car lists hold 4"},
        Spoil{"Overlap",
              [](Good& g) {
                  // A small car along z is 2 by 3 cells, so this one covers x 20-21 and z 38-40.
                  // allCarNums stays at 4 although the lists now hold 5.
                  g.data.carSmallDownList.push_back({21, 0, 39.5f});
              },
              "overlaps car"},
        Spoil{"OffTheLot",
              [](Good& g) {
                  // A big car along z is 2 by 5 cells and covers x 4-5 and z 28-32 here.
                  g.data.carBigDownList.push_back({5, 0, 30.5f});
              },
              "does not lie inside the lot"},
        Spoil{"NoSlack", [](Good& g) { g.data.walk = 4; }, "walk 4 leaves no slack over the 4-swipe win"},
        Spoil{"WinFails", [](Good& g) { std::swap(g.solution.moves[0], g.solution.moves[1]); },
              "the recorded win fails"},
        Spoil{"NoWin", [](Good& g) { g.solution.level = 0; }, "no recorded win"},
        Spoil{"TutorialCarMoved", [](Good& g) { g.data.carSmallRightList[0].z += 1; },
              "the tutorial needs exactly one car at each z 37, 38, 40 and 41"},
        Spoil{"LonePedestrian",
              [](Good& g) {
                  g.data.humanList = {{{12.5f, 0, 30.5f}}};
              },
              "has one point"},
        Spoil{"PedestrianOnACar",
              [](Good& g) {
                  // Both points are in column x 20.5, so the route itself is straight and it is
                  // the cells under it that are at fault.
                  g.data.humanList = {{{20.5f, 0, 36.5f}, {20.5f, 0, 35.5f}}};
              },
              "a point off the free cells"},
        // The first tutorial car leaves to the right along z 36..38, right over this route.
        Spoil{"PedestrianOnTheWin",
              [](Good& g) {
                  g.data.humanList = {{{25.5f, 0, 36.5f}, {26.5f, 0, 36.5f}}};
              },
              "humanList[0] walks where the recorded win drives a car"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelPlanTest, KeepsItsPromisesAcrossTheLevels) {
    // Starts far above the slack expected of level 2, so the first comparison passes and later
    // ones require that slack does not grow.
    int lastSlack = 1000;
    for (int n = 2; n <= 500; ++n) {
        LevelPlan p = LevelPlan::For(n);
        // A zero sum stands for neither obstacles nor pedestrians before level 20.
        if (n < 20) {
            EXPECT_EQ(p.obstacleMax + p.pedestrians, 0) << n;
        }
        if (n < 10) {
            EXPECT_LE(p.maxCars, 8) << n;
        }
        if (n >= 400) {
            EXPECT_GE(p.minCars, 50) << n;
        }
        EXPECT_GE(p.walkSlack, 1) << n;
        EXPECT_LE(p.walkSlack, lastSlack) << n;
        // The three size weights share one scale of 100 and may stay below it.
        EXPECT_LE(p.small + p.middle + p.big, 100) << n;
        lastSlack = p.walkSlack;
    }
}

// A file that cannot be opened reads as an empty string.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LevelPipelineTest, MakesTheSameSoundLevelsOnEveryRun) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("quillon_levels_" + std::to_string(::getpid()));
    std::string texts[2];
    for (int run = 0; run < 2; ++run) {
        MakeOptions o;
        o.modelDir = std::string(QUILLON_ASSETS_DIR) + "/DevRes/Data";
        o.outDir = (root / ("out" + std::to_string(run))).string();
        o.workDir = (root / "work").string();
        // The first run uses one job and the second two, so equal texts also show that the result
        // does not depend on how the work is split. Both runs share the work folder but not the
        // output folder.
        o.from = 1, o.to = 3, o.jobs = run + 1, o.progress = false;
        ASSERT_TRUE(LevelPipeline::Make(o));
        // A second Make into the same folder must add level 450 without dropping what was recorded
        // for levels 1 to 3.
        o.from = o.to = 450;
        ASSERT_TRUE(LevelPipeline::Make(o));
        for (int n : {1, 2, 3, 450})
            texts[run] += Read(fs::path(o.outDir) / ("lv_" + std::to_string(n) + ".json"));
        texts[run] += Read(fs::path(o.outDir) / LevelPipeline::kSolutionsFile);
        CheckOptions c;
        c.dir = o.outDir;
        // Levels 1 to 3 are checked after level 450 was made, when their solutions could have been
        // overwritten.
        c.from = 1, c.to = 3;
        EXPECT_EQ(LevelPipeline::Check(c), 0);
        c.from = c.to = 450;
        EXPECT_EQ(LevelPipeline::Check(c), 0) << "solutions of earlier runs are kept";
    }
    EXPECT_EQ(texts[0], texts[1]);
    fs::remove_all(root);
}

}  // namespace
