/*
 * Drives the map generator step by step on a lot held in mapState, then as a whole through Start
 * with real model files. Generator prepares an instance with fixed seed and no waits, CloseLot
 * draws a lot with plain walls, and Anchors reads back where cars were placed. The lane tests open
 * or name one lane and call TryProduce directly, which makes the result predictable. The file
 * tests work in a temporary folder and parse the written maps with TmxMap.
 */
#include "tools/mapgen/ProduceCarMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/core/Log.h"
#include "tools/levelc/TmxMap.h"

namespace {

using Point = ProduceCarMap::Point;
using Use = ProduceCarMap::PointUseType;

// Several tests call ProduceWall, ProduceCar or TryProduce without going through Start, so the
// generator is made ready here. A fixed seed makes a failing case repeatable.
ProduceCarMap Generator(uint32_t seed) {
    ProduceCarMap g;
    g.seed = seed;
    g.startWait = g.attemptWait = 0;
    g.Awake();
    g.produceSmall = g.produceSmallSet;
    // The thresholds add up: weights of 70 for small and 20 for middle give 70 and 90, and the
    // rest up to 100 is left to big cars.
    g.produceMiddle = g.produceSmallSet + g.produceMiddleSet;
    return g;
}

// A closed lot: walls all round, nothing inside.
void CloseLot(ProduceCarMap& g) {
    for (int r = 0; r < g.inWidth; ++r)
        for (int c = 0; c < g.inLength; ++c) {
            // Rows are tested before columns, so the corners become horizontal wall, as
            // ProduceWall also has them.
            bool edgeRow = r == 0 || r == g.inWidth - 1, edgeCol = c == 0 || c == g.inLength - 1;
            g.mapState[size_t(r)][size_t(c)] = edgeRow   ? ProduceCarMap::kHorWall
                                               : edgeCol ? ProduceCarMap::kVerWall
                                                         : 0;
        }
}

// Tiles 33 to 38 stand on one cell per car, so this finds each car once. The result is sorted by
// row and then column, not by the order of placing, and expected lists must be written that way.
std::vector<std::pair<int, int>> Anchors(const ProduceCarMap& g) {
    std::vector<std::pair<int, int>> out;
    for (int r = 0; r < g.inWidth; ++r)
        for (int c = 0; c < g.inLength; ++c)
            if (g.mapState[size_t(r)][size_t(c)] >= 33 && g.mapState[size_t(r)][size_t(c)] <= 38)
                out.push_back({r, c});
    return out;
}

TEST(ProduceCarMapTest, EveryWallOpeningIsAtLeastTwoCellsWide) {
    // The values 0 and 100 cover both ends of the setting, and 40 seeds for each value vary where
    // the openings fall.
    for (int emptyWall : {0, 30, 70, 100}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            ProduceCarMap g = Generator(seed);
            g.emptyWall = emptyWall;
            g.ProduceWall();
            int rows = g.inWidth, cols = g.inLength;
            for (auto [r, c] : {std::pair{0, 0}, {0, cols - 1}, {rows - 1, 0}, {rows - 1, cols - 1}})
                ASSERT_EQ(g.mapState[size_t(r)][size_t(c)], ProduceCarMap::kHorWall);
            // Walks one edge without its corners and measures the stretches of empty cells between
            // walls.
            auto checkEdge = [&](auto cell, int n, int wall) {
                int run = 0;
                for (int i = 1; i < n - 1; ++i) {
                    int v = cell(i);
                    ASSERT_TRUE(v == 0 || v == wall) << v;
                    if (v == 0) ++run;
                    // A stretch ends at a wall or at the last cell before the corner. Without the
                    // second condition an opening that reaches the corner would go unmeasured. Two
                    // walls side by side give a stretch of 0, which is allowed.
                    if (v != 0 || i == n - 2) {
                        ASSERT_TRUE(run == 0 || run >= 2) << "opening of " << run << " at " << i
                                                          << ", emptyWall " << emptyWall << ", seed " << seed;
                        run = 0;
                    }
                }
            };
            checkEdge([&](int c) { return g.mapState[0][size_t(c)]; }, cols, ProduceCarMap::kHorWall);
            checkEdge([&](int c) { return g.mapState[size_t(rows - 1)][size_t(c)]; }, cols,
                      ProduceCarMap::kHorWall);
            checkEdge([&](int r) { return g.mapState[size_t(r)][0]; }, rows, ProduceCarMap::kVerWall);
            checkEdge([&](int r) { return g.mapState[size_t(r)][size_t(cols - 1)]; }, rows,
                      ProduceCarMap::kVerWall);
        }
    }
}

TEST(ProduceCarMapTest, OpeningsListEachLaneWithItsNearestObstacle) {
    ProduceCarMap g = Generator(1);
    CloseLot(g);
    g.mapState[0][4] = g.mapState[0][5] = g.mapState[0][6] = 0;  // three open cells: two lanes
    // Two open cells on the left make one lane, named by its lower row 10 and covering rows 9 and
    // 10.
    g.mapState[9][0] = g.mapState[10][0] = 0;
    // Column 5 belongs to both top lanes, columns 4-5 and 5-6, so both get the limit 12. This
    // obstacle is outside rows 9 and 10 and does not affect the left lane.
    g.mapState[12][5] = ProduceCarMap::kObstacle;
    g.mapState[10][7] = ProduceCarMap::kObstacle;
    std::vector<Point> p = g.GetCanEnterPos();
    ASSERT_EQ(p.size(), 3u);
    // x is the row and y the column. The limit is a row for a lane that runs down and a column for
    // one that runs right.
    EXPECT_EQ(std::tie(p[0].x, p[0].y, p[0].limitValue), std::make_tuple(0, 4, 12));
    EXPECT_EQ(std::tie(p[1].x, p[1].y, p[1].limitValue), std::make_tuple(0, 5, 12));
    EXPECT_EQ(p[2].useType, Use::LeftToRight);
    EXPECT_EQ(std::tie(p[2].x, p[2].y, p[2].limitValue), std::make_tuple(10, 0, 7));
}

struct LaneCase {
    const char* name;
    // A limit of -1 means that no obstacle ends the lane.
    Point lane;
    std::vector<std::pair<int, int>> anchors;  // with small cars only and every position tried
};

class ProduceCarMapLaneTest : public testing::TestWithParam<LaneCase> {};

TEST_P(ProduceCarMapLaneTest, WalksStackCarsFromTheFarEnd) {
    ProduceCarMap g = Generator(7);
    CloseLot(g);
    // At a rate of 100 no position is skipped, which takes chance out of where a walk stops.
    g.crowedRate = 100;
    // With both thresholds at 100 no share is left for middle or big cars.
    g.produceSmall = g.produceMiddle = 100;
    g.wrongProduceTimes = 3;
    // The obstacle is put in column 5, so a case with a limit must use a lane in that column.
    if (GetParam().lane.limitValue >= 0)
        g.mapState[size_t(GetParam().lane.limitValue)][5] = ProduceCarMap::kObstacle;
    g.TryProduce({Point{}, GetParam().lane});
    EXPECT_EQ(Anchors(g), GetParam().anchors);
    EXPECT_EQ(g.produceCarNums, int(GetParam().anchors.size()));
}

// Anchors are a car's lowest, leftmost cell. An anchor in row 1 would need rows -1 to 1, and one
// in column 18 would need columns 18 to 20, past the wall at 19. Filling upward, the far car
// stands on rows 1-3 with its anchor at 3, and the next ones follow at 6 and 9. To the right, the
// far car covers columns 16-18. With an obstacle in row 20 the first free rows are 21-23, so the
// anchors are 23, 26 and 29.
INSTANTIATE_TEST_SUITE_P(
    Lanes, ProduceCarMapLaneTest,
    testing::Values(
        // Row 1 cannot hold a car's top: the first try fails, every time.
        LaneCase{"TopEdgeFailsAtOnce", {0, 5, Use::UpToDown, -1}, {}},
        LaneCase{"RightEdgeFailsAtOnce", {10, 19, Use::RightToLeft, -1}, {}},
        LaneCase{"BottomEdgeFillsUpward", {31, 5, Use::DownToUp, -1}, {{3, 5}, {6, 5}, {9, 5}}},
        LaneCase{
            "LeftEdgeFillsToTheRightWall", {10, 0, Use::LeftToRight, -1}, {{10, 10}, {10, 13}, {10, 16}}},
        LaneCase{"ObstacleEndsTheWalk", {31, 5, Use::DownToUp, 20}, {{23, 5}, {26, 5}, {29, 5}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProduceCarMapTest, CrowdRateDecidesWhichPositionsAreTried) {
    // A top lane only yields cars when its first rows are skipped, which a rate of 100 never does.
    for (int rate : {0, 100}) {
        ProduceCarMap g = Generator(11);
        CloseLot(g);
        g.crowedRate = rate;
        g.produceSmall = g.produceMiddle = 100;
        // Twenty failures are allowed instead of three, which gives the rate of 0 enough walks to
        // get a car in.
        g.wrongProduceTimes = 20;
        g.TryProduce({Point{}, Point{0, 5, Use::UpToDown, -1}});
        if (rate == 100)
            EXPECT_EQ(g.produceCarNums, 0);
        else
            EXPECT_GT(g.produceCarNums, 0);
    }
}

TEST(ProduceCarMapTest, LanesThatNeverFailStopTheFillingInsteadOfHanging) {
    // A top opening straight above a bottom one: an empty lane lets every walk run through without a failure.
    ProduceCarMap g = Generator(2);
    CloseLot(g);
    // Both columns of the two-wide lane are opened, so a car walking down meets no wall at the
    // bottom.
    g.mapState[size_t(g.inWidth - 1)][5] = g.mapState[size_t(g.inWidth - 1)][6] = 0;
    g.crowedRate = 100;
    g.TryProduce({Point{}, Point{0, 5, Use::UpToDown, -1}});
    // Reaching this line already shows that the filling ended; the lane must also still be empty.
    EXPECT_EQ(g.produceCarNums, 0);
}

TEST(ProduceCarMapTest, SmallOnlyWeightsPlaceOnlySmallCars) {
    ProduceCarMap g = Generator(3);
    g.produceSmallSet = 100, g.produceMiddleSet = g.produceBigSet = 0;
    g.produceSmall = g.produceMiddle = 100;
    g.ProduceWall();
    g.ProduceCar();
    // Without a good number of cars the loop below could pass on an almost empty lot.
    ASSERT_GT(g.produceCarNums, 20);
    for (auto [r, c] : Anchors(g)) {
        int v = g.mapState[size_t(r)][size_t(c)];
        // 33 is the small car along z and 34 the small car along x.
        EXPECT_TRUE(v == 33 || v == 34) << v;
    }
}

TEST(ProduceCarMapTest, BadSettingsAreRefusedWithTheirMessages) {
    struct Case {
        int crowd, small, middle, big;
        const char* message;
    };
    // The first case exceeds the crowd rate alone, its weights add up to exactly 100; the second
    // has an allowed rate but weights of 70 + 30 + 10 = 110.
    for (const Case& k : {Case{101, 70, 20, 10, "车辆拥挤度不可过百"},
                          Case{80, 70, 30, 10, "生成车的概率总和大于100请重新设置"}}) {
        // The capture has to exist before Start runs, or the messages would be missed.
        qe::LogCapture log;
        ProduceCarMap g = Generator(1);
        g.crowedRate = k.crowd, g.produceSmallSet = k.small, g.produceMiddleSet = k.middle,
        g.produceBigSet = k.big;
        EXPECT_FALSE(g.Start());
        // Besides its own message, a refused setting logs the general failure line once.
        EXPECT_EQ(log.Count(qe::LogLevel::Info, std::string("<color=#FF4100>") + k.message + "</color>"), 1);
        EXPECT_EQ(
            log.Count(qe::LogLevel::Info, "<color=#FF4100>配置有误生成失败，请重新设置配置后再启动</color>"),
            1);
    }
}

class ProduceCarMapFilesTest : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("quillon_mapgen_" + std::to_string(::getpid()));
        // The folders must be there before the copy, since copy_file does not create them.
        std::filesystem::create_directories(dir / "DevRes" / "Data");
        for (const char* f : {"LevelModel.tmx", "PeopleModel.txt"})
            std::filesystem::copy_file(std::filesystem::path(QUILLON_ASSETS_DIR) / "DevRes" / "Data" / f,
                                       dir / "DevRes" / "Data" / f);
    }
    // Runs after a failed assertion too, so the folder does not stay behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(ProduceCarMapFilesTest, WritesMapsWithTheirPlaceholdersFilled) {
    qe::LogCapture log;
    ProduceCarMap g;
    g.dataFolder = dir.string();
    g.startWait = g.attemptWait = 0;
    g.seed = 5;
    g.needMapNums = 2;
    g.levelFileName = "lv_";
    g.levelFileStartIndex = 5;
    g.levelPeopleNums = 2;
    g.minNeedCar = 30;
    g.Awake();
    ASSERT_TRUE(g.Start());
    EXPECT_EQ(log.Count(qe::LogLevel::Info, "<color=#FEFF00>已生成关卡:5</color>"), 1);
    EXPECT_EQ(log.Count(qe::LogLevel::Info, "<color=#FEFF00>已生成关卡:6</color>"), 1);
    // The text stops before the elapsed time, which differs from run to run.
    EXPECT_EQ(log.Count(qe::LogLevel::Info, "<color=#FF4100>生成完成,耗时:"), 1);
    std::vector<std::string> ids;
    for (int n : {5, 6}) {
        std::filesystem::path file =
            dir / "DevRes" / "Data" / "NewMaps" / ("lv_" + std::to_string(n) + ".tmx");
        std::string text = Read(file);
        // These are the marks that the model files use for values to be filled in; one left over
        // would mean a skipped replacement.
        for (const char* left : {"++", "--", "InsteadId"})
            EXPECT_EQ(text.find(left), std::string::npos) << left;
        TmxMap map = TmxMap::Parse(text, file.string());
        const TmxLayer* cars = map.Find("cars");
        ASSERT_NE(cars, nullptr);
        int count = 0;
        // Counts car tiles in the parsed layer rather than trusting the generator's own counter.
        for (int v : cars->cells) count += v >= 33 && v <= 38;
        EXPECT_GE(count, 30);
        // The level compiler refuses a map whose step property differs from its number of cars.
        EXPECT_EQ(map.properties.at("step"), std::to_string(count));
        for (const auto& l : map.layers)
            if (l.name == "people") ids.push_back(l.id);
    }
    // Two maps with two pedestrian layers each give four ids, and the second map starts at 1001
    // instead of again at 999.
    EXPECT_EQ(ids, (std::vector<std::string>{"999", "1000", "1001", "1002"}))
        << "numbering runs on from map to map";
}

TEST_F(ProduceCarMapFilesTest, AnUnreadableModelWritesNothing) {
    std::filesystem::remove(dir / "DevRes" / "Data" / "LevelModel.tmx");
    qe::LogCapture log;
    ProduceCarMap g;
    g.dataFolder = dir.string();
    g.startWait = g.attemptWait = 0;
    g.Awake();
    EXPECT_FALSE(g.Start());
    EXPECT_EQ(log.Count(qe::LogLevel::Info, "<color=#FF4100>读取模板文件失败:"), 1);
    // The model is read before the output folder is made, so a failed read leaves no empty folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "DevRes" / "Data" / "NewMaps"));
}

}  // namespace
