/*
 * Plays the packed LevelSearchBoard and the plain LevelBoard side by side from the same lot to
 * check that they agree, then checks LevelSolver against known answers. Lots come from random
 * draws, one shipped level or pictures in the source. During play the two boards must change in
 * pairs, a swipe with a move and a copied board with an unpacked key, and each step begins by
 * comparing them. One seeded generator and one tally run through the lots in turn, so adding,
 * dropping or reordering a lot changes the random play of those after it.
 */
#include "game/level/LevelSearchBoard.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>

#include "engine/assets/AssetLoader.h"
#include "engine/core/World.h"
#include "game/level/LevelSolver.h"

namespace {

// A lot drawn top row first: '#' a wall or obstacle, '.' a free cell, a letter a car ('a' is car 0); the
// shape of a car gives its axis and length.
LevelBoard Drawn(const std::vector<std::string>& rows) {
    int h = int(rows.size()), w = int(rows[0].size());
    LevelBoard b(w, h);
    std::map<char, std::array<int, 4>> boxes;  // lowest x, lowest z, highest x, highest z
    for (int z = 0; z < h; ++z)
        for (int x = 0; x < w; ++x) {
            // The picture's last row is z = 0: with 17 rows, z = 0 reads rows[16] and z = 16 reads
            // rows[0].
            char cell = rows[size_t(h - 1 - z)][size_t(x)];
            if (cell == '#') b.Block(x, z);
            if (cell < 'a' || cell > 'z') continue;
            // The first cell of a letter seeds its box; later cells find the box already there and
            // widen it, so a letter's cells must fill one rectangle for the box to be the car.
            auto [it, first] = boxes.try_emplace(cell, std::array<int, 4>{x, z, x, z});
            auto& box = it->second;
            box = {std::min(box[0], x), std::min(box[1], z), std::max(box[2], x), std::max(box[3], z)};
        }
    // The map hands out the letters in alphabetical order, and that order gives the car indices,
    // so a picture should use letters from 'a' on without a gap.
    for (const auto& [name, box] : boxes) {
        // In the lot TwoRingsAndAQueue the letter c fills x 2 to 3 and z 6 to 8: across is 2 and
        // along is 3, so it becomes a vertical car of length 3 at (2, 6).
        int across = box[2] - box[0] + 1, along = box[3] - box[1] + 1;
        bool vertical = along > across;
        b.AddCar({vertical, vertical ? along : across, box[0], box[1], false});
    }
    return b;
}

// Cars dropped at random on a lot whose edge is walled here and there.
LevelBoard RandomLot(int w, int h, int walls, std::mt19937& random) {
    LevelBoard b(w, h);
    for (int i = 0; i < walls; ++i) {
        // Both coordinates are drawn first and the switch then pushes one of them to an edge, so
        // walls land on border cells alone. A cell can come up twice, so fewer than the given
        // number may be blocked.
        int x = int(random() % unsigned(w)), z = int(random() % unsigned(h));
        switch (random() % 4) {
            case 0:
                x = 0;
                break;
            case 1:
                x = w - 1;
                break;
            case 2:
                z = 0;
                break;
            default:
                z = h - 1;
        }
        b.Block(x, z);
    }
    // A 70 by 14 lot gets 40 * 84 = 3360 tries with lengths 3 to 5. A car that AddCar refuses with
    // BoardError is dropped, so this loop needs no fit test of its own.
    for (int i = 0; i < 40 * (w + h); ++i) {
        BoardCar car{random() % 2 == 0, 3 + int(random() % 3), int(random() % unsigned(w)),
                     int(random() % unsigned(h)), false};
        try {
            b.AddCar(car);
        } catch (const BoardError&) {
        }
    }
    return b;
}

// Forward means towards the higher coordinate, z for a vertical car and x for a horizontal one;
// the search board takes this flag where the grid model takes a SwipeDir.
SwipeDir DirOf(const BoardCar& c, bool forward) {
    return c.vertical ? (forward ? SwipeDir::Up : SwipeDir::Down)
                      : (forward ? SwipeDir::Right : SwipeDir::Left);
}

// Tallies carried across the lots of one test; the parity of jumps also picks which form of Unpack
// comes next.
struct Play {
    int sideBumps = 0;
    int jumps = 0;
};

// Every swipe the grid model allows, the search board allows with the same end, and the other way round.
void ExpectSameSwipes(const LevelBoard& board, const LevelSearchBoard& search, Play& play,
                      const std::string& lot) {
    ASSERT_EQ(search.CarsLeft(), board.CarsLeft()) << lot;
    for (int car = 0; car < int(board.Cars().size()); ++car) {
        const BoardCar& c = board.Cars()[size_t(car)];
        for (bool forward : {true, false}) {
            LevelBoard::SwipeResult r = board.Probe(car, DirOf(c, forward));
            int place = 0;
            bool moves = search.Probe(car, forward, place);
            std::string where = lot + ": car " + std::to_string(car) + " " + SwipeDirName(DirOf(c, forward));
            ASSERT_EQ(moves, r.outcome != LevelBoard::Outcome::Blocked) << where;
            if (!moves) continue;
            // The grid model reports cells travelled and the search board the new low coordinate:
            // from 5 over 3 cells that is 8 forward and 2 backward, while a car that leaves gets
            // kOut in place of a coordinate.
            int low = c.vertical ? c.z : c.x;
            EXPECT_EQ(place, r.outcome == LevelBoard::Outcome::Left ? LevelSearchBoard::kOut
                                                                    : low + (forward ? r.cells : -r.cells))
                << where;
            play.sideBumps += r.sideBump;
        }
    }
}

// Random swipes, and now and then a jump back to a state met before (the search unpacks states out of
// order); distinct lots never share a packed key.
void PlayAgainstTheBoard(LevelBoard board, const std::string& lot, std::mt19937& random, Play& play) {
    LevelSearchBoard search(board);
    std::vector<std::pair<LevelBoard, std::vector<uint64_t>>> met;
    std::map<std::string, std::vector<uint64_t>> keyOfLot;
    std::map<std::vector<uint64_t>, std::string> lotOfKey;
    for (int step = 0; step < 300; ++step) {
        std::vector<uint64_t> key(size_t(search.KeyWords()));
        search.Pack(key.data());
        // A state not met before is new to both maps and a known one new to neither, so unequal
        // flags mean that lots and keys no longer pair one to one. The check after it catches a
        // known lot that turns up with the key of another.
        auto [byLot, newLot] = keyOfLot.try_emplace(board.Key(), key);
        auto [byKey, newKey] = lotOfKey.try_emplace(key, board.Key());
        ASSERT_EQ(newLot, newKey) << lot << ": two lots share a packed key at step " << step;
        ASSERT_EQ(byLot->second, key) << lot << ": one lot packs two ways at step " << step;
        met.emplace_back(board, key);
        ExpectSameSwipes(board, search, play, lot + " step " + std::to_string(step));
        if (testing::Test::HasFatalFailure()) return;
        // The current state was stored just above, so there is something to jump to from the first
        // step on. In the second form of Unpack, key must describe where search stands now, which
        // holds because it was packed at the top of this step with no move since.
        if (random() % 4 == 0) {
            const auto& [earlier, earlierKey] = met[random() % met.size()];
            board = earlier;
            // Both ways: every car from the key, or only those whose bits differ from where they stand.
            if (play.jumps % 2 == 0)
                search.Unpack(earlierKey.data());
            else
                search.Unpack(earlierKey.data(), key.data());
            ++play.jumps;
            continue;
        }
        std::vector<std::pair<int, bool>> legal;
        for (int car = 0; car < int(board.Cars().size()); ++car)
            for (bool forward : {true, false})
                if (int place = 0; search.Probe(car, forward, place)) legal.push_back({car, forward});
        if (legal.empty()) break;
        auto [car, forward] = legal[random() % legal.size()];
        int place = 0;
        // The list keeps no end places, so the chosen swipe is probed again; Probe leaves the
        // search board as it is and Move carries out the swipe.
        search.Probe(car, forward, place);
        board.Swipe(car, DirOf(board.Cars()[size_t(car)], forward));
        search.Move(car, place);
    }
}

TEST(LevelSearchBoardTest, AgreesWithTheGridModelOnEverySwipe) {
    qe::World world;
    qe::AssetLoader loader{world};
    std::optional<std::string> text = loader.ReadText("levels/lv_432.json");
    ASSERT_TRUE(text);
    std::mt19937 random(25);
    Play play;
    // The shipped lot with the most cars, lots wider and taller than one 64-bit line, and small crowded ones.
    PlayAgainstTheBoard(LevelBoard::FromLevel(LevelDataSO::FromJson(*text, "lv_432.json")), "level 432",
                        random, play);
    PlayAgainstTheBoard(RandomLot(70, 14, 40, random), "70x14 lot", random, play);
    PlayAgainstTheBoard(RandomLot(12, 66, 40, random), "12x66 lot", random, play);
    // Widths run from 8 to 12, heights from 9 to 15 and wall draws over 0, 4 and 8; i = 7 gives 10
    // by 9 with 4.
    for (int i = 0; i < 20 && !HasFatalFailure(); ++i)
        PlayAgainstTheBoard(RandomLot(8 + i % 5, 9 + i % 7, i % 3 * 4, random),
                            "small lot " + std::to_string(i), random, play);
    // Agreement proves little if the play never reached the hard cases, so these two checks fail a
    // run that was too tame.
    EXPECT_GT(play.sideBumps, 0) << "the play never met a side bump";
    EXPECT_GT(play.jumps, 100);
}

struct SearchLot {
    const char* name;
    std::vector<std::string> rows;
    int fewest;
};

class LevelSolverSearchTest : public testing::TestWithParam<SearchLot> {};

// Lots where some car has to slide aside before the rest can leave; the fewest swipes as the solver found
// them before its search packed states.
TEST_P(LevelSolverSearchTest, FindsTheFewestSwipes) {
    LevelBoard board = Drawn(GetParam().rows);
    SolveResult r = LevelSolver::Solve(board);
    EXPECT_EQ(r.method, "search");
    ASSERT_TRUE(r.solved && r.proven);
    EXPECT_EQ(int(r.moves.size()), GetParam().fewest);
    std::string error;
    EXPECT_TRUE(LevelSolver::Replay(board, r.moves, &error)) << error;
}

// Each answer is above the number of cars, 11 swipes for 10 cars, 8 for 6, 10 for 8 and 10 for 9,
// so one swipe per car is never enough in these lots.
INSTANTIATE_TEST_SUITE_P(Lots, LevelSolverSearchTest,
                         testing::Values(SearchLot{"TwoRingsAndAQueue",
                                                   {
                                                       "#####ff#######",
                                                       "#....ffhhhhh..",
                                                       "#.gg.ffhhhhh..",
                                                       "#.gg.ff......#",
                                                       "#.gg.........#",
                                                       "#.gg.........#",
                                                       ".....jjjiii..#",
                                                       ".....jjjiii..#",
                                                       "..ccbbb......#",
                                                       "..ccbbb......#",
                                                       "#.cc.........#",
                                                       "#............#",
                                                       "#ddd.aa.......",
                                                       "#ddd.aa.......",
                                                       "#.ee.aa......#",
                                                       "#.ee.........#",
                                                       "##ee##########",
                                                   },
                                                   11},
                                         SearchLot{"RingWithABigCarInTheWay",
                                                   {
                                                       "#####..#########",
                                                       "#..............#",
                                                       "..ff...........#",
                                                       "..ff...........#",
                                                       "..ff............",
                                                       "..ff............",
                                                       "..ff...........#",
                                                       "..ccbbb.eeeee..#",
                                                       "..ccbbb.eeeee..#",
                                                       "#.cc...........#",
                                                       "#..............#",
                                                       "#ddd.aa.........",
                                                       "#ddd.aa.........",
                                                       "#....aa........#",
                                                       "#..............#",
                                                       "##..############",
                                                   },
                                                   8},
                                         SearchLot{"RingThatSlidesTwice",
                                                   {
                                                       "#####..#########",
                                                       "#.......ggggg...",
                                                       "#.ff....ggggg...",
                                                       "..ffeeeee.......",
                                                       "..ffeeeee......#",
                                                       "..ccbbb........#",
                                                       "..ccbbb........#",
                                                       "#.cc...........#",
                                                       "#..............#",
                                                       "#ddd.aa.....hhh.",
                                                       "#ddd.aa.....hhh.",
                                                       "#....aa........#",
                                                       "#..............#",
                                                       "##..############",
                                                   },
                                                   10},
                                         SearchLot{"RingUnderARowOfCars",
                                                   {
                                                       "#####..#########",
                                                       "#..............#",
                                                       "#...............",
                                                       "#..hhhhh..ggg...",
                                                       "...hhhhh..ggg...",
                                                       "................",
                                                       "..ccbbbeeeeffff#",
                                                       "..ccbbbeeeeffff#",
                                                       "#.cc...........#",
                                                       "#..............#",
                                                       "#ddd.aa....iiiii",
                                                       "#ddd.aa....iiiii",
                                                       "#....aa........#",
                                                       "#..............#",
                                                       "##..############",
                                                   },
                                                   10}),
                         [](const auto& info) { return std::string(info.param.name); });

// A ring cut off by two obstacles under five cars that come and go: the search has to visit every state it
// can reach, and the rules reach exactly this many.
TEST(LevelSolverSearchTest, ExhaustsALotThatCannotBeWon) {
    std::vector<std::string> rows(32, std::string(20, '.'));
    for (auto& row : rows) row.front() = row.back() = '#';
    rows.front() = rows.back() = std::string(20, '#');
    auto cell = [&](int x, int z) -> char& { return rows[size_t(31 - z)][size_t(x)]; };
    // Each gap is two cells wide, as a car is, and lies in the path of one ring car: car 0 faces
    // the top gap, 1 the left, 2 the bottom and 3 the right.
    for (auto [x, z] : {std::pair{5, 31}, {6, 31}, {0, 7}, {0, 8}, {2, 0}, {3, 0}, {19, 3}, {19, 4}})
        cell(x, z) = '.';
    for (int z = 14; z < 24; ++z) cell(19, z) = '.';
    // These keep car 1 from backing right and car 2 from backing up. Car 0 then waits for car 1, 1
    // for 2, 2 for 3 and 3 for 0, whichever way they shift.
    cell(7, 7) = cell(2, 9) = '#';
    LevelBoard board = Drawn(rows);
    board.AddCar({true, 3, 5, 2, false});
    board.AddCar({false, 3, 4, 7, false});
    board.AddCar({true, 3, 2, 6, false});
    board.AddCar({false, 3, 1, 3, false});
    // The five stand in rows 14 to 23, two rows each, exactly the rows opened in the right wall,
    // so none is in another's way.
    for (int i = 0; i < 5; ++i) board.AddCar({false, 3, 8 + (i % 3) * 3, 14 + 2 * i, false});
    SolveResult r = LevelSolver::Solve(board);
    EXPECT_EQ(r.method, "search");
    EXPECT_FALSE(r.solved);
    // Each of the five can be at its start, against the left wall or gone, 3^5 = 243 ways. In the
    // ring car 0 has three places, cars 2 and 3 have two each and car 1 has one, 12 ways, and 243
    // * 12 = 2916.
    EXPECT_EQ(r.states, 2916u);
}

}  // namespace
