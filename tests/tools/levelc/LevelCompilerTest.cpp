/*
 * Compiles small maps drawn in memory and compares the level data, the solved swipes and the play
 * time with values worked out by hand. MapBuilder fills number grids, writes them as TMX text and
 * parses that text, so the reader is exercised together with the compiler. SmallMap is the sound
 * map, and the bad-map cases spoil it in one respect at a time. The timer tests stop at Build and
 * hand their own swipes to PlaySeconds, while the tutorial test replays the solver's moves on a
 * LevelBoard. Rows count down the map but z counts up: the cell centre of row r is at z 89.5 - r.
 */
#include "tools/levelc/LevelCompiler.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/levelc/SolutionTimer.h"

namespace {

constexpr int kRows = 90, kCols = 40;
using Grid = std::vector<std::vector<int>>;

Grid Empty() {
    return Grid(kRows, std::vector<int>(kCols, 0));
}

// A map in the model's shape: lot at rows 41-72, columns 10-29, road loop around it.
struct MapBuilder {
    Grid cars = Empty(), road = Empty();
    std::vector<Grid> people;
    // A negative value leaves the step property out of the map text.
    int step = -1;

    MapBuilder() {
        // The four corners belong to these two rows of tile 40; the side walls of tile 41 below
        // start one row further in.
        for (int c = 10; c <= 29; ++c) cars[41][size_t(c)] = cars[72][size_t(c)] = 40;
        for (int r = 42; r <= 71; ++r) cars[size_t(r)][10] = cars[size_t(r)][29] = 41;
        // The left road runs on to row 0, above the top road, because cars leave the map along it.
        for (int r = 0; r <= 75; ++r) road[size_t(r)][7] = 17;
        for (int c = 7; c <= 32; ++c) road[75][size_t(c)] = 17;
        for (int r = 38; r <= 75; ++r) road[size_t(r)][32] = 17;
        // Starting at column 10 leaves columns 8 and 9 of row 38 empty, so the top road does not
        // touch the left one.
        for (int c = 10; c <= 32; ++c) road[38][size_t(c)] = 17;
    }

    static std::string Layer(int id, const char* name, const Grid& g) {
        std::string s = " <layer id=\"" + std::to_string(id) + "\" name=\"" + name +
                        "\" width=\"40\" height=\"90\">\n  <data encoding=\"csv\">\n";
        // A comma follows each number except the very last, also at the end of a row, so the layer
        // reads as one list of 90 * 40 = 3600 cells.
        for (size_t r = 0; r < g.size(); ++r)
            for (size_t c = 0; c < g[r].size(); ++c)
                s += std::to_string(g[r][c]) + (r + 1 == g.size() && c + 1 == g[r].size() ? "" : ",");
        return s + "\n</data>\n </layer>\n";
    }

    TmxMap Map() const {
        std::string s =
            "<?xml version=\"1.0\"?>\n<map width=\"40\" height=\"90\" tilewidth=\"16\" tileheight=\"16\">\n";
        if (step >= 0)
            s += " <properties><property name=\"step\" type=\"int\" value=\"" + std::to_string(step) +
                 "\"/></properties>\n";
        s += Layer(2, "road", road) + Layer(5, "cars", cars);
        // Pedestrian layers get ids 7, 8 and so on in list order; the bad-map messages quote these
        // ids.
        for (size_t i = 0; i < people.size(); ++i) s += Layer(int(7 + i), "people", people[i]);
        return TmxMap::Parse(s + "</map>\n", "small.tmx");
    }
};

MapBuilder SmallMap() {
    MapBuilder m;
    // Cars are two cells wide, so an opening needs two cleared wall cells to let one through.
    m.cars[41][14] = m.cars[41][15] = 0;  // top opening, x 14-15
    m.cars[60][29] = m.cars[61][29] = 0;  // right opening, z 28-29
    // A car tile sits on the car's lowest, leftmost cell. Row 61 is z 28, so this car covers x
    // 20-24 and z 28-29 and its centre is (22.5, 29).
    m.cars[61][20] = 38;                  // big along x: x 20-24, z 28-29
    m.cars[50][14] = 33;                  // small along z: x 14-15, z 39-41
    m.cars[70][14] = 35;                  // middle along z: x 14-15, z 19-22, behind the small one
    m.cars[45][25] = 49;
    m.step = 3;
    Grid walker = Empty();
    // Tile 65 marks the first point of a route, 66 the second, 67 the third.
    walker[55][12] = 65;
    walker[55][13] = 66;
    m.people = {walker, Empty()};
    return m;
}

TEST(LevelCompilerTest, SmallMapBecomesTheLevelItDraws) {
    CompileOptions options;
    options.level = 12;
    options.walkSlack = 4;
    CompileResult r = LevelCompiler::Compile(SmallMap().Map(), options);
    const LevelDataSO& d = r.data;
    EXPECT_EQ(d.level, 12);
    EXPECT_EQ(d.carBigRightList, (std::vector<qe::Vec3>{{22.5f, 0, 29}}));
    EXPECT_EQ(d.carSmallDownList, (std::vector<qe::Vec3>{{15, 0, 40.5f}}));
    EXPECT_EQ(d.carMidDownList, (std::vector<qe::Vec3>{{15, 0, 21}}));
    EXPECT_TRUE(d.carSmallRightList.empty() && d.carMidRightList.empty() && d.carBigDownList.empty());
    EXPECT_EQ(d.allCarNums, 3);
    EXPECT_EQ(d.obstacleOneOneList, (std::vector<qe::Vec3>{{25.5f, 0, 44.5f}}));
    // Two wall rows of 20 cells less the 2 of the top opening make 38; two sides of 30 cells less
    // the 2 of the right opening make 58.
    EXPECT_EQ(d.horWallList.size(), 38u);
    EXPECT_EQ(d.verWallList.size(), 58u);
    // Order is left, top, right, bottom in whole cells: wall row 41 is z 48 and row 72 is z 17.
    // The outer layout follows the road loop in the same way, rows 38 and 75 giving 51 and 14.
    EXPECT_EQ(d.inLayout, qe::Vec4(10, 48, 29, 17));
    EXPECT_EQ(d.outLayout, qe::Vec4(7, 51, 32, 14));
    // The midpoints are 19.5 and 32.5; the half is dropped.
    EXPECT_EQ(d.centerLayout, qe::Vec2(19, 32));
    // The same bend is listed twice on purpose: LevelChecker reports a list that does not hold 2.
    EXPECT_EQ(d.LeftDownRoadList, (std::vector<qe::Vec3>{{7.5f, 0, 14.5f}, {7.5f, 0, 14.5f}}));
    EXPECT_EQ(d.RightTopRoad, qe::Vec3(32.5f, 0, 51.5f));
    EXPECT_EQ(d.RightDownRoad, qe::Vec3(32.5f, 0, 14.5f));
    // The names run against the direction: verRoadList holds the bottom road along x, here columns
    // 8 to 31, and horRoadList holds the two upright roads.
    EXPECT_EQ(d.verRoadList.size(), 24u) << "bottom road between the two bends";
    // The left road has 76 cells less its bend, the right one rows 39 to 74.
    EXPECT_EQ(d.horRoadList.size(), 75u + 36u) << "left road up past the gate, right road between its bends";
    EXPECT_EQ(d.LeftPolePos, qe::Vec3(7.5f, 0, 52));
    EXPECT_EQ(d.humanList, (std::vector<std::vector<qe::Vec3>>{{{12.5f, 0, 34.5f}, {13.5f, 0, 34.5f}}}))
        << "the empty pedestrian layer adds no route";

    // Both checks stop the test here, because the order checks below index into the moves.
    ASSERT_TRUE(r.solution.proven);
    ASSERT_EQ(r.solution.moves.size(), 3u);
    // Three swipes in the proven solution plus the slack of 4.
    EXPECT_EQ(d.walk, 7);
    EXPECT_GT(r.playSeconds, 3 * SolutionTimer::kSwipeGap);
    // The time limit is a multiple of five seconds and does not drop below the scaled play time
    // plus the extra.
    EXPECT_EQ(d.time % 5, 0);
    EXPECT_GE(d.time, r.playSeconds * options.timeFactor + options.timeExtra);
    // Ids: big-right 0, mid-down 1, small-down 2. The small car is in the middle one's way: it goes first.
    auto at = [&](int car) {
        for (size_t i = 0; i < r.solution.moves.size(); ++i)
            if (r.solution.moves[i].car == car) return int(i);
        return -1;
    };
    EXPECT_LT(at(2), at(1));
    EXPECT_EQ(r.solution.moves[size_t(at(1))].dir, SwipeDir::Up);
}

TEST(SolutionTimerTest, OneCarDrivesToTheEdgeThenRoundTheLoopToTheGate) {
    MapBuilder m = SmallMap();
    // With both upright cars gone the big one is car 0. The step property has to follow, since the
    // compiler compares it with the cars it finds.
    m.cars[50][14] = m.cars[70][14] = 0;
    m.step = 1;
    m.people.clear();
    // Road distances follow the car's centre. It starts at (22.5, 29), stands at x 27.5 when its
    // nose reaches the lot edge at x 30, joins the lane at x 32.5, drops to z 14.5, crosses to x
    // 7.5 and is done at z 75.
    LevelDataSO d = LevelCompiler::Build(m.Map(), 5);
    // Five cells to the right edge; then 5 to the lane, 14.5 down, 25 along the bottom, 60.5 up past the
    // gate.
    double expected = SolutionTimer::kOpening + SolutionTimer::kSwipeGap + 5 / SolutionTimer::kInSpeed +
                      (5 + 14.5 + 25 + 60.5) / SolutionTimer::kRoadSpeed;
    EXPECT_NEAR(SolutionTimer::PlaySeconds(d, {{0, SwipeDir::Right}}), expected, 1e-4);
}

TEST(SolutionTimerTest, AMergingCarWaitsForACarComingDownItsRoad) {
    MapBuilder m;
    m.cars[41][12] = m.cars[41][13] = 0;  // top opening, x 12-13
    m.cars[53][29] = m.cars[54][29] = 0;  // right opening, z 35-36
    m.cars[59][12] = 33;                  // small along z: x 12-13, z 30-32, leaves up
    m.cars[54][20] = 34;                  // small along x: x 20-22, z 35-36, leaves right
    m.step = 2;
    LevelDataSO d = LevelCompiler::Build(m.Map(), 5);
    using T = SolutionTimer;
    // The nose starts at z 33 and the lot's top edge is at z 49, hence 16.
    double firstMerges = T::kOpening + T::kSwipeGap + 16 / T::kInSpeed;
    // The second swipe comes one gap after the first car merges; its nose goes from x 23 to the
    // edge at x 30.
    double secondAsks = firstMerges + T::kSwipeGap + 7 / T::kInSpeed;
    // The first car turns down the right road at z 51.5 and is level with the second (z 36), exactly 4 away,
    // 35 units on; until then it is coming within the wide gap, so the second asks again until it has passed.
    int retries = 0;
    while (secondAsks + retries * T::kRetry <= firstMerges + 35 / T::kRoadSpeed + 1e-5) ++retries;
    // Waiting comes in whole retries, and the small margin in the loop counts an exact tie as
    // still blocked. The drive is 4 from x 28.5 to the lane, 21.5 down from z 36, then the same
    // way home as above.
    double secondDone = secondAsks + retries * T::kRetry + (4 + 21.5 + 25 + 60.5) / T::kRoadSpeed;
    // Guards the scenario: with hardly any wait, the final time would say little about giving way.
    EXPECT_GE(retries, 10);
    // Cars along x are numbered before cars along z of the same size, so the car leaving up is 1
    // and the one leaving right is 0.
    EXPECT_NEAR(T::PlaySeconds(d, {{1, SwipeDir::Up}, {0, SwipeDir::Right}}), secondDone, 1e-3);
}

struct BadMap {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*spoil)(MapBuilder&);
    const char* message;
};

class LevelCompilerBadMapTest : public testing::TestWithParam<BadMap> {};

TEST_P(LevelCompilerBadMapTest, SaysWhatIsWrong) {
    MapBuilder m = SmallMap();
    GetParam().spoil(m);
    try {
        LevelCompiler::Compile(m.Map(), {});
        FAIL() << "compiled a bad map";
    } catch (const LevelCompileError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
        // Searching backwards from position 0 can only match at the start, so this demands the
        // file name as a prefix.
        EXPECT_EQ(std::string(e.what()).rfind("small.tmx: ", 0), 0u) << e.what();
    }
}

// Cases that add a car also raise step to 4, so that the car count still agrees. RouteOnACar puts
// point 3 at z 40, inside the small car's z 39-41; that point is also out of line with point 2, so
// the free-cell message has to win. CarsOverlap covers x 21-23 and z 27-28 and shares z 28 with
// the big car. NoWayOut walls up the right opening, which the big car needs because it moves along
// x.
INSTANTIATE_TEST_SUITE_P(
    Maps, LevelCompilerBadMapTest,
    testing::Values(
        BadMap{"RouteOnACar", [](MapBuilder& m) { m.people[0][49][14] = 67; },
               "pedestrian layer 7: point 3 is not on a free cell of the lot"},
        BadMap{"OnePointRoute", [](MapBuilder& m) { m.people[1][60][12] = 65; },
               "pedestrian layer 8 has a route of one point"},
        BadMap{"RouteCutsACorner", [](MapBuilder& m) { m.people[0][56][15] = 67; },
               "are not in one row or column"},
        BadMap{"RouteGap", [](MapBuilder& m) { m.people[0][55][13] = 67; }, "has no point 2"},
        BadMap{"CarsOverlap", [](MapBuilder& m) { m.cars[62][21] = 34, m.step = 4; }, "overlaps car"},
        BadMap{"StepDisagrees", [](MapBuilder& m) { m.step = 9; }, "step property says 9 cars"},
        BadMap{"CarOffTheLot", [](MapBuilder& m) { m.cars[20][3] = 34, m.step = 4; }, "lies outside the lot"},
        BadMap{"RoadGap", [](MapBuilder& m) { m.road[75][20] = 0; }, "the bottom road has a gap at x 20"},
        BadMap{"RoadInsideTheLot", [](MapBuilder& m) { m.road[60][32] = 0; },
               "the road loop does not run around the lot"},
        BadMap{"NoWayOut", [](MapBuilder& m) { m.cars[60][29] = m.cars[61][29] = 41; },
               "the lot cannot be emptied"}),
    [](const auto& info) { return std::string(info.param.name); });

// Tiny map files that once crashed the compiler: each is now a clear error naming the file.
TEST(LevelCompilerTest, MapsOfAbsurdSizeOrShortLayersAreRefused) {
    auto map = [](const std::string& size, const std::string& data) {
        return "<map " + size + "><layer id=\"5\" name=\"cars\"><data encoding=\"csv\">" + data +
               "</data></layer></map>";
    };
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would then agree with an empty layer;
    // 2147483647 * 2 does not fit an int either. The sides must therefore be limited before they
    // are multiplied.
    const std::pair<std::string, const char*> cases[] = {
        {map("width=\"65536\" height=\"65536\"", ""), "more than 4096 a side"},
        {map("width=\"2147483647\" height=\"2\"", "0,0"), "more than 4096 a side"},
        {map("width=\"3\" height=\"2\"", "0,0,0,0"), "holds 4 cells, not 6"},
        {map("width=\"2\" height=\"1\"", "0,99999999999"), "not a tile number"},
    };
    for (const auto& [text, message] : cases) {
        try {
            LevelCompiler::Compile(TmxMap::Parse(text, "tiny.tmx"), {});
            ADD_FAILURE() << "compiled " << text;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("tiny.tmx: ", 0), 0u) << e.what();
        }
    }
    // The number comes from the digits in the file name, 0 stands for a name without digits, and a
    // number too large for an int throws.
    EXPECT_EQ(LevelCompiler::LevelOfFileName("maps/Level37.tmx"), 37);
    EXPECT_EQ(LevelCompiler::LevelOfFileName("maps7/tutorial.tmx"), 0) << "only the name counts";
    EXPECT_THROW(LevelCompiler::LevelOfFileName("maps/lv_99999999999.tmx"), LevelCompileError);
}

TEST(LevelCompilerTest, TutorialSendsOneCarAtATimeRightDownRightUp) {
    TmxMap map = TmxMap::Load(std::string(QUILLON_ASSETS_DIR) + "/DevRes/Data/Tutorial.tmx");
    CompileOptions options;
    options.level = 1;
    CompileResult r = LevelCompiler::Compile(map, options);
    LevelBoard board = LevelBoard::FromLevel(r.data);
    std::vector<float> zs;
    // The lists are walked in the order that numbers the cars, so that zs can be indexed by a
    // move's car id below.
    for (const auto* list : {&r.data.carBigRightList, &r.data.carBigDownList, &r.data.carMidRightList,
                             &r.data.carMidDownList, &r.data.carSmallRightList, &r.data.carSmallDownList})
        for (const auto& p : *list) zs.push_back(p.z);
    EXPECT_EQ(std::multiset<float>(zs.begin(), zs.end()), (std::multiset<float>{37, 38, 40, 41}));
    // In slot order (z 37, 40, 41, 38) each car is the only one that can leave, and leaves with its swipe.
    const std::pair<float, SwipeDir> slots[] = {
        {37, SwipeDir::Right}, {40, SwipeDir::Down}, {41, SwipeDir::Right}, {38, SwipeDir::Up}};
    ASSERT_EQ(r.solution.moves.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        int leaving = 0;
        // Tries all 16 pairs of car and direction. Probe must leave the board as it is, or the
        // count would depend on the order of the tries.
        for (int car = 0; car < 4; ++car)
            for (SwipeDir dir : {SwipeDir::Up, SwipeDir::Down, SwipeDir::Left, SwipeDir::Right})
                leaving += board.Probe(car, dir).outcome == LevelBoard::Outcome::Left;
        EXPECT_EQ(leaving, 1) << "slot " << i;
        const SwipeMove& m = r.solution.moves[i];
        EXPECT_EQ(zs[size_t(m.car)], slots[i].first) << "slot " << i;
        EXPECT_EQ(m.dir, slots[i].second) << "slot " << i;
        // This swipe changes the board, so the next slot is probed without the car that just left.
        EXPECT_EQ(board.Swipe(m.car, m.dir).outcome, LevelBoard::Outcome::Left);
    }
}

}  // namespace
