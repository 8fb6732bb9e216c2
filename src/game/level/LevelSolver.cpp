#include "game/level/LevelSolver.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "game/level/LevelSearchBoard.h"
#include "game/level/LevelStateTable.h"

namespace {

using Clock = std::chrono::steady_clock;

SwipeDir Forward(const BoardCar& c) {
    return c.vertical ? SwipeDir::Up : SwipeDir::Right;
}
SwipeDir Backward(const BoardCar& c) {
    return c.vertical ? SwipeDir::Down : SwipeDir::Left;
}

SwipeDir DirOf(const LevelSearchBoard& board, int car, bool forward) {
    return board.Vertical(car) ? (forward ? SwipeDir::Up : SwipeDir::Down)
                               : (forward ? SwipeDir::Right : SwipeDir::Left);
}

// Keys are mostly one word long: a plain copy beats a call to memcpy.
void CopyKey(const uint64_t* from, int words, uint64_t* to) {
    to[0] = from[0];
    for (int w = 1; w < words; ++w) to[w] = from[w];
}

struct Node {
    int32_t state;
    int32_t parent;
    int32_t g;
    SwipeMove move;
    bool superseded;  ///< the state was reached again in fewer swipes
};

struct SearchOutcome {
    bool found = false;
    std::vector<SwipeMove> moves;
    int lowerBound = 0;
    size_t expanded = 0;
};

// Nodes waiting, cheapest estimate first, then the deepest, then the oldest: one first-in first-out bucket
// per (f, g), as estimates and depths are small numbers.
struct OpenList {
    struct Bucket {
        std::vector<int32_t> nodes;
        size_t head = 0;
    };
    struct Tier {
        std::vector<Bucket> byDepth;
        int deepest = -1;
        size_t count = 0;
    };
    std::vector<Tier> byEstimate;
    size_t minEstimate = 0;
    size_t count = 0;

    void Push(int f, int g, int32_t node) {
        if (byEstimate.size() <= size_t(f)) byEstimate.resize(size_t(f) + 1);
        Tier& e = byEstimate[size_t(f)];
        if (e.byDepth.size() <= size_t(g)) e.byDepth.resize(size_t(g) + 1);
        e.byDepth[size_t(g)].nodes.push_back(node);
        e.deepest = std::max(e.deepest, g);
        ++e.count;
        ++count;
        minEstimate = std::min(minEstimate, size_t(f));
    }
    int32_t Pop(int& f) {
        while (byEstimate[minEstimate].count == 0) ++minEstimate;
        Tier& e = byEstimate[minEstimate];
        while (e.byDepth[size_t(e.deepest)].head == e.byDepth[size_t(e.deepest)].nodes.size()) --e.deepest;
        Bucket& b = e.byDepth[size_t(e.deepest)];
        int32_t node = b.nodes[b.head++];
        if (b.head == b.nodes.size()) b.nodes.clear(), b.head = 0;
        --e.count;
        --count;
        f = int(minEstimate);
        return node;
    }
};

// A* with an estimate that never overshoots and drops by at most one per swipe, so the first win is the
// shortest. Nothing the search reaches is locked when the start is not: no car passes a wall, cars of one
// axis in shared lanes never pass each other, and cars leaving only lift locks.
SearchOutcome ExactSearch(const LevelBoard& start, size_t maxStates) {
    SearchOutcome out;
    LevelSearchBoard board(start);
    int words = board.KeyWords();
    LevelStateTable states(words);
    struct Child {
        int car;
        int place;
        SwipeDir dir;
        uint64_t hash;
    };
    std::vector<Child> children(size_t(board.CarCount()) * 2);
    std::vector<uint64_t> key(size_t(words), 0), childKeys(children.size() * size_t(words), 0);
    std::vector<Node> nodes;
    std::vector<int32_t> best;  // per state, the node that reached it in the fewest swipes
    OpenList open;
    maxStates = std::min(maxStates, size_t(std::numeric_limits<int32_t>::max() / 2));
    board.Pack(key.data());
    nodes.push_back({states.Insert(key.data(), states.Hash(key.data())).state, -1, 0, {}, false});
    best.push_back(0);
    open.Push(board.Estimate(), 0, 0);
    while (open.count > 0) {
        int f = 0;
        int32_t id = open.Pop(f);
        const Node node = nodes[size_t(id)];
        if (node.superseded) continue;
        if (nodes.size() > maxStates) {
            out.lowerBound = f;
            return out;
        }
        // The board stands where the last state expanded left it.
        board.Unpack(states.Key(node.state), key.data());
        CopyKey(states.Key(node.state), words, key.data());
        if (board.CarsLeft() == 0) {
            out.found = true;
            out.lowerBound = node.g;
            for (int32_t n = id; nodes[size_t(n)].parent >= 0; n = nodes[size_t(n)].parent)
                out.moves.push_back(nodes[size_t(n)].move);
            std::reverse(out.moves.begin(), out.moves.end());
            return out;
        }
        ++out.expanded;
        // Every swipe's state first, so that the table's memory is fetched for all of them at once.
        size_t count = 0;
        for (int car = 0; car < board.CarCount(); ++car) {
            if (board.Place(car) == LevelSearchBoard::kOut) continue;
            for (bool forward : {true, false}) {
                int place = 0;
                if (!board.Probe(car, forward, place)) continue;
                uint64_t* child = &childKeys[count * size_t(words)];
                CopyKey(key.data(), words, child);
                board.SetPlace(child, car, place);
                children[count] = {car, place, DirOf(board, car, forward), states.Hash(child)};
                states.Prefetch(children[count].hash);
                ++count;
            }
        }
        int g = node.g + 1;
        for (size_t i = 0; i < count; ++i) {
            const Child& c = children[i];
            LevelStateTable::Entry e = states.Insert(&childKeys[i * size_t(words)], c.hash);
            if (!e.added && int(e.Value()) <= g) continue;
            e.SetValue(uint32_t(g));
            int32_t next = int32_t(nodes.size());
            if (e.added)
                best.push_back(next);
            else
                nodes[size_t(best[size_t(e.state)])].superseded = true, best[size_t(e.state)] = next;
            int from = board.Place(c.car);
            board.Move(c.car, c.place);
            int h = board.Estimate();
            board.Move(c.car, from);
            nodes.push_back({e.state, id, g, {c.car, c.dir}, false});
            open.Push(g + h, g, next);
        }
    }
    out.lowerBound = std::numeric_limits<int>::max();  // no win at all
    return out;
}

// LevelSolver::TakeOutFreeCars on the packed board; appends the swipes and the cars' places before them.
void TakeOutFreeCars(LevelSearchBoard& board, std::vector<SwipeMove>& moves, std::vector<int>& places) {
    for (bool progress = true; progress;) {
        progress = false;
        for (int car = 0; car < board.CarCount(); ++car) {
            if (board.Place(car) == LevelSearchBoard::kOut) continue;
            for (bool forward : {true, false}) {
                int place = 0;
                if (!board.Probe(car, forward, place) || place != LevelSearchBoard::kOut) continue;
                moves.push_back({car, DirOf(board, car, forward)});
                places.push_back(board.Place(car));
                board.Move(car, place);
                progress = true;
                break;
            }
        }
    }
}

// Any win: take out the free cars, then try one inner slide after another, breadth first.
bool FindAnyWin(const LevelBoard& start, size_t maxStates, std::vector<SwipeMove>& moves) {
    // A board the search reached (a state of `seen`, the first one none) and the swipes that led there
    // from its parent: the slide and the exits it opened, swipes[from, to).
    struct Step {
        int32_t state;
        int32_t parent;
        size_t from, to;
    };
    LevelSearchBoard board(start);
    int words = board.KeyWords();
    LevelStateTable seen(words);
    std::vector<Step> queue;
    std::vector<SwipeMove> swipes;
    std::vector<int> places;
    std::vector<uint64_t> first(size_t(words), 0), key(size_t(words), 0);
    TakeOutFreeCars(board, swipes, places);
    board.Pack(first.data());
    queue.push_back({-1, -1, 0, swipes.size()});
    for (size_t head = 0; head < queue.size() && seen.Size() < maxStates; ++head) {
        const Step step = queue[head];
        board.Unpack(step.state < 0 ? first.data() : seen.Key(step.state));
        if (board.CarsLeft() == 0) {
            for (int32_t s = int32_t(head); s >= 0; s = queue[size_t(s)].parent)
                moves.insert(moves.begin(), swipes.begin() + std::ptrdiff_t(queue[size_t(s)].from),
                             swipes.begin() + std::ptrdiff_t(queue[size_t(s)].to));
            return true;
        }
        for (int car = 0; car < board.CarCount(); ++car) {
            int from = board.Place(car);
            if (from == LevelSearchBoard::kOut) continue;
            for (bool forward : {true, false}) {
                int place = 0;
                if (!board.Probe(car, forward, place) || place == LevelSearchBoard::kOut) continue;
                size_t slide = swipes.size();
                swipes.push_back({car, DirOf(board, car, forward)});
                board.Move(car, place);
                places.clear();
                TakeOutFreeCars(board, swipes, places);
                board.Pack(key.data());
                for (size_t i = 0; i < places.size(); ++i) board.Move(swipes[slide + 1 + i].car, places[i]);
                board.Move(car, from);
                LevelStateTable::Entry e = seen.Insert(key.data(), seen.Hash(key.data()));
                if (!e.added) {
                    swipes.resize(slide);
                    continue;
                }
                queue.push_back({e.state, int32_t(head), slide, swipes.size()});
            }
        }
    }
    return false;
}

}  // namespace

void LevelSolver::TakeOutFreeCars(LevelBoard& board, std::vector<SwipeMove>* moves) {
    for (bool progress = true; progress;) {
        progress = false;
        for (int car = 0; car < int(board.Cars().size()); ++car) {
            const BoardCar& c = board.Cars()[size_t(car)];
            if (c.out) continue;
            for (SwipeDir dir : {Forward(c), Backward(c)}) {
                if (board.Probe(car, dir).outcome != LevelBoard::Outcome::Left) continue;
                board.Swipe(car, dir);
                if (moves) moves->push_back({car, dir});
                progress = true;
                break;
            }
        }
    }
}

SolveResult LevelSolver::Solve(const LevelBoard& board, const SolveOptions& options) {
    auto t0 = Clock::now();
    SolveResult r;
    if (board.IsLocked()) {
        r.lowerBound = std::numeric_limits<int>::max();
        r.method = "locked";
        return r;
    }
    r.lowerBound = LevelSearchBoard(board).Estimate();
    LevelBoard greedy = board;
    TakeOutFreeCars(greedy, &r.moves);
    if (greedy.Won()) {
        // Every car needs a swipe and each of these swipes took one out.
        r.solved = r.proven = true;
        r.method = "exits";
    } else {
        r.moves.clear();
        SearchOutcome s = ExactSearch(board, options.maxStates);
        r.states = s.expanded;
        r.lowerBound = std::max(r.lowerBound, s.lowerBound);
        if (s.found) {
            r.solved = r.proven = true;
            r.moves = std::move(s.moves);
            r.method = "search";
        } else if (s.lowerBound != std::numeric_limits<int>::max()) {
            r.solved = FindAnyWin(board, options.maxFallbackStates, r.moves);
            r.proven = r.solved && int(r.moves.size()) == r.lowerBound;
            r.method = "bound";
        } else {
            r.method = "search";
        }
    }
    r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return r;
}

bool LevelSolver::Replay(LevelBoard board, const std::vector<SwipeMove>& moves, std::string* error) {
    for (size_t i = 0; i < moves.size(); ++i) {
        const SwipeMove& m = moves[i];
        if (m.car < 0 || m.car >= int(board.Cars().size()) || board.Cars()[size_t(m.car)].out ||
            board.Swipe(m.car, m.dir).outcome == LevelBoard::Outcome::Blocked) {
            if (error)
                *error = "swipe " + std::to_string(i + 1) + " (car " + std::to_string(m.car) + " " +
                         SwipeDirName(m.dir) + ") moves nothing";
            return false;
        }
    }
    if (!board.Won() && error) *error = std::to_string(board.CarsLeft()) + " cars are still in the lot";
    return board.Won();
}
