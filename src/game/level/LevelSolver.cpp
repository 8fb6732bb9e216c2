#include "game/level/LevelSolver.h"

#include <chrono>
#include <limits>
#include <queue>
#include <unordered_map>

namespace {

using Clock = std::chrono::steady_clock;

SwipeDir Forward(const BoardCar& c) {
    return c.vertical ? SwipeDir::Up : SwipeDir::Right;
}
SwipeDir Backward(const BoardCar& c) {
    return c.vertical ? SwipeDir::Down : SwipeDir::Left;
}

constexpr int kDead = std::numeric_limits<int>::max() / 2;

// A side bump may come up while cars only leave: some car on an edge cell has a car of the other axis in the
// row right ahead of it.
bool MayBump(const LevelBoard& board) {
    for (int car = 0; car < int(board.Cars().size()); ++car) {
        const BoardCar& c = board.Cars()[size_t(car)];
        if (c.out) continue;
        int low = c.vertical ? c.z : c.x, limit = c.vertical ? board.Height() : board.Width();
        int lane = c.vertical ? c.x : c.z;
        for (int front : {low == 0 ? low + c.length : -1, low + c.length == limit ? low - 1 : -1}) {
            if (front < 0 || front >= limit) continue;
            for (int k = 0; k < 2; ++k) {
                int other = c.vertical ? board.CarAt(lane + k, front) : board.CarAt(front, lane + k);
                if (other >= 0 && board.Cars()[size_t(other)].vertical != c.vertical) return true;
            }
        }
    }
    return false;
}

// Cars left, plus one when swipes that take cars out can no longer empty the lot on their own. Straight
// exits only free lanes, so taking them greedily settles that; a side bump can vanish when its blocker
// goes first, so while one may come up the estimate claims no more than the cars left.
int Estimate(const LevelBoard& board) {
    if (board.IsLocked()) return kDead;
    LevelBoard copy = board;
    for (bool progress = true; progress;) {
        progress = false;
        for (int car = 0; car < int(copy.Cars().size()); ++car) {
            if (copy.Cars()[size_t(car)].out) continue;
            for (SwipeDir dir : {Forward(copy.Cars()[size_t(car)]), Backward(copy.Cars()[size_t(car)])}) {
                LevelBoard::SwipeResult r = copy.Probe(car, dir);
                if (r.outcome != LevelBoard::Outcome::Left || r.sideBump) continue;
                copy.Swipe(car, dir);
                progress = true;
                break;
            }
        }
    }
    return board.CarsLeft() + (copy.Won() || MayBump(board) ? 0 : 1);
}

struct Node {
    std::string key;
    int parent;
    SwipeMove move;
    int g;
};

struct SearchOutcome {
    bool found = false;
    std::vector<SwipeMove> moves;
    int lowerBound = 0;
    size_t expanded = 0;
};

// A* with an estimate that never overshoots and drops by at most one per swipe, so the first win is the
// shortest.
SearchOutcome ExactSearch(const LevelBoard& start, size_t maxStates) {
    SearchOutcome out;
    std::vector<Node> nodes;
    std::unordered_map<std::string, int> bestG;
    using Entry = std::tuple<int, int, int>;  // f, -g, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    nodes.push_back({start.Key(), -1, {}, 0});
    bestG[start.Key()] = 0;
    open.push({Estimate(start), 0, 0});
    while (!open.empty()) {
        auto [f, negG, id] = open.top();
        open.pop();
        if (nodes[size_t(id)].g != -negG || bestG[nodes[size_t(id)].key] < -negG) continue;
        if (nodes.size() > maxStates) {
            out.lowerBound = f;
            return out;
        }
        LevelBoard board = start;
        board.Restore(nodes[size_t(id)].key);
        if (board.Won()) {
            out.found = true;
            out.lowerBound = nodes[size_t(id)].g;
            for (int n = id; nodes[size_t(n)].parent >= 0; n = nodes[size_t(n)].parent)
                out.moves.insert(out.moves.begin(), nodes[size_t(n)].move);
            return out;
        }
        ++out.expanded;
        int g = nodes[size_t(id)].g + 1;
        for (int car = 0; car < int(board.Cars().size()); ++car) {
            const BoardCar& c = board.Cars()[size_t(car)];
            if (c.out) continue;
            for (SwipeDir dir : {Forward(c), Backward(c)}) {
                if (board.Probe(car, dir).outcome == LevelBoard::Outcome::Blocked) continue;
                LevelBoard next = board;
                next.Swipe(car, dir);
                std::string key = next.Key();
                auto it = bestG.find(key);
                if (it != bestG.end() && it->second <= g) continue;
                bestG[key] = g;
                int h = Estimate(next);
                if (h >= kDead) continue;
                nodes.push_back({std::move(key), id, {car, dir}, g});
                open.push({g + h, -g, int(nodes.size()) - 1});
            }
        }
    }
    out.lowerBound = std::numeric_limits<int>::max();  // no win at all
    return out;
}

// Any win: take out the free cars, then try one inner slide after another, breadth first.
bool FindAnyWin(const LevelBoard& start, size_t maxStates, std::vector<SwipeMove>& moves) {
    struct Macro {
        LevelBoard board;
        std::vector<SwipeMove> moves;
    };
    std::queue<Macro> queue;
    std::unordered_map<std::string, bool> seen;
    Macro first{start, {}};
    LevelSolver::TakeOutFreeCars(first.board, &first.moves);
    queue.push(std::move(first));
    while (!queue.empty() && seen.size() < maxStates) {
        Macro m = std::move(queue.front());
        queue.pop();
        if (m.board.Won()) {
            moves = std::move(m.moves);
            return true;
        }
        for (int car = 0; car < int(m.board.Cars().size()); ++car) {
            const BoardCar& c = m.board.Cars()[size_t(car)];
            if (c.out) continue;
            for (SwipeDir dir : {Forward(c), Backward(c)}) {
                if (m.board.Probe(car, dir).outcome != LevelBoard::Outcome::Moved) continue;
                Macro next = m;
                next.board.Swipe(car, dir);
                next.moves.push_back({car, dir});
                LevelSolver::TakeOutFreeCars(next.board, &next.moves);
                if (!seen.emplace(next.board.Key(), true).second) continue;
                queue.push(std::move(next));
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
    r.lowerBound = Estimate(board);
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
