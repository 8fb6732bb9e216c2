#include "game/level/LevelBoard.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kCarWidth = 2;

bool Whole(float v) {
    return std::fabs(v - std::round(v)) < 1e-3f;
}

int CellOf(float v) {
    return int(std::floor(v + 1e-3f));
}

}  // namespace

const char* SwipeDirName(SwipeDir dir) {
    switch (dir) {
        case SwipeDir::Up:
            return "up";
        case SwipeDir::Down:
            return "down";
        case SwipeDir::Left:
            return "left";
        case SwipeDir::Right:
            return "right";
    }
    return "?";
}

qe::Vec3 SwipeDirVector(SwipeDir dir) {
    switch (dir) {
        case SwipeDir::Up:
            return {0, 0, 1};
        case SwipeDir::Down:
            return {0, 0, -1};
        case SwipeDir::Left:
            return {-1, 0, 0};
        case SwipeDir::Right:
            return {1, 0, 0};
    }
    return {0, 0, 0};
}

bool ParseSwipeDir(const std::string& name, SwipeDir& dir) {
    for (SwipeDir d : {SwipeDir::Up, SwipeDir::Down, SwipeDir::Left, SwipeDir::Right}) {
        if (name == SwipeDirName(d)) {
            dir = d;
            return true;
        }
    }
    return false;
}

LevelBoard::LevelBoard(int width, int height)
    : width_(width),
      height_(height),
      blocked_(size_t(width * height), 0),
      occupant_(size_t(width * height), -1) {}

LevelBoard LevelBoard::FromLevel(const LevelData& level) {
    // Beyond these a coordinate would not even convert to a cell number.
    auto absurd = [](float v) { return !std::isfinite(v) || std::fabs(v) > kMaxCoordinate; };
    const qe::Vec4& in = level.inLayout;
    if (absurd(in.x) || absurd(in.y) || absurd(in.z) || absurd(in.w))
        throw BoardError("the lot bounds (inLayout) lie beyond the map");
    if (in.z - in.x + 1 > kMaxSide || in.y - in.w + 1 > kMaxSide)
        throw BoardError("the lot (inLayout) is wider than " + std::to_string(kMaxSide) + " cells");
    for (const auto* list : {&level.horWallList, &level.verWallList, &level.obstacleOneOneList,
                             &level.carBigRightList, &level.carBigDownList, &level.carMidRightList,
                             &level.carMidDownList, &level.carSmallRightList, &level.carSmallDownList})
        for (const auto& p : *list)
            if (absurd(p.x) || absurd(p.z)) throw BoardError("a point lies beyond the map");
    int x0 = int(level.inLayout.x), z0 = int(level.inLayout.w);
    LevelBoard board(int(level.inLayout.z) - x0 + 1, int(level.inLayout.y) - z0 + 1);
    if (board.width_ <= 0 || board.height_ <= 0) throw BoardError("the lot bounds (inLayout) are empty");
    auto block = [&](const std::vector<qe::Vec3>& list, const char* what) {
        for (const auto& p : list) {
            int x = CellOf(p.x) - x0, z = CellOf(p.z) - z0;
            if (x < 0 || z < 0 || x >= board.width_ || z >= board.height_)
                throw BoardError(std::string(what) + " outside the lot");
            board.Block(x, z);
        }
    };
    block(level.horWallList, "a wall piece");
    block(level.verWallList, "a wall piece");
    block(level.obstacleOneOneList, "an obstacle");
    struct List {
        const std::vector<qe::Vec3>* cars;
        int length;
        bool vertical;
        const char* name;
    };
    const List lists[] = {{&level.carBigRightList, 5, false, "carBigRightList"},
                          {&level.carBigDownList, 5, true, "carBigDownList"},
                          {&level.carMidRightList, 4, false, "carMidRightList"},
                          {&level.carMidDownList, 4, true, "carMidDownList"},
                          {&level.carSmallRightList, 3, false, "carSmallRightList"},
                          {&level.carSmallDownList, 3, true, "carSmallDownList"}};
    for (const auto& list : lists) {
        for (size_t i = 0; i < list.cars->size(); ++i) {
            const qe::Vec3& c = (*list.cars)[i];
            float along = list.length * 0.5f, across = kCarWidth * 0.5f;
            float lowX = c.x - (list.vertical ? across : along),
                  lowZ = c.z - (list.vertical ? along : across);
            std::string where = std::string(list.name) + "[" + std::to_string(i) + "]";
            if (!Whole(lowX) || !Whole(lowZ)) throw BoardError(where + " is not on the cell grid");
            BoardCar car;
            car.vertical = list.vertical;
            car.length = list.length;
            car.x = int(std::round(lowX)) - x0;
            car.z = int(std::round(lowZ)) - z0;
            try {
                board.AddCar(car);
            } catch (const BoardError& e) {
                throw BoardError(where + ": " + e.what());
            }
        }
    }
    return board;
}

void LevelBoard::Block(int x, int z) {
    blocked_[Index(x, z)] = 1;
}

int LevelBoard::AddCar(const BoardCar& car) {
    int w = car.vertical ? kCarWidth : car.length, h = car.vertical ? car.length : kCarWidth;
    if (car.x < 0 || car.z < 0 || car.x + w > width_ || car.z + h > height_)
        throw BoardError("the car does not lie inside the lot");
    for (int z = car.z; z < car.z + h; ++z) {
        for (int x = car.x; x < car.x + w; ++x) {
            if (IsBlocked(x, z)) throw BoardError("the car covers a wall or an obstacle");
            if (CarAt(x, z) >= 0) throw BoardError("the car overlaps car " + std::to_string(CarAt(x, z)));
        }
    }
    cars_.push_back(car);
    cars_.back().out = false;
    int id = int(cars_.size()) - 1;
    Paint(id, id);
    ++carsLeft_;
    return id;
}

void LevelBoard::Paint(int car, int value) {
    const BoardCar& c = cars_[size_t(car)];
    int w = c.vertical ? kCarWidth : c.length, h = c.vertical ? c.length : kCarWidth;
    for (int z = c.z; z < c.z + h; ++z)
        for (int x = c.x; x < c.x + w; ++x) occupant_[Index(x, z)] = int16_t(value);
}

LevelBoard::SwipeResult LevelBoard::Probe(int car, SwipeDir dir) const {
    const BoardCar& c = cars_[size_t(car)];
    if (c.out) return {};
    bool alongZ = dir == SwipeDir::Up || dir == SwipeDir::Down;
    if (alongZ != c.vertical) return {};
    int step = (dir == SwipeDir::Up || dir == SwipeDir::Right) ? 1 : -1;
    // The row (or column) the car's front enters next, and the two cells of its width there.
    int front = step > 0 ? (c.vertical ? c.z + c.length : c.x + c.length) : (c.vertical ? c.z - 1 : c.x - 1);
    int limit = c.vertical ? height_ : width_;
    int lane = c.vertical ? c.x : c.z;
    int cells = 0;
    for (;; front += step, ++cells) {
        if (front < 0 || front >= limit) return {Outcome::Left, cells};
        bool blocked = false;
        for (int k = 0; k < kCarWidth; ++k) {
            int x = c.vertical ? lane + k : front, z = c.vertical ? front : lane + k;
            blocked |= IsBlocked(x, z) || CarAt(x, z) >= 0;
        }
        if (!blocked) continue;
        if (cells > 0) return {Outcome::Moved, cells};
        if (SideBumps(car, dir)) return {Outcome::Left, 0, true};
        return {};
    }
}

bool LevelBoard::SideBumps(int car, SwipeDir dir) const {
    const BoardCar& c = cars_[size_t(car)];
    int step = (dir == SwipeDir::Up || dir == SwipeDir::Right) ? 1 : -1;
    int low = c.vertical ? c.z : c.x, limit = c.vertical ? height_ : width_;
    // On the edge cell behind it: its back end lies on the lot's edge.
    if (step > 0 ? low != 0 : low + c.length != limit) return false;
    int front = step > 0 ? low + c.length : low - 1;
    if (front < 0 || front >= limit) return false;
    int lane = c.vertical ? c.x : c.z;
    bool across = false;
    for (int k = 0; k < kCarWidth; ++k) {
        int x = c.vertical ? lane + k : front, z = c.vertical ? front : lane + k;
        if (IsBlocked(x, z)) return false;
        int other = CarAt(x, z);
        if (other < 0) continue;
        if (cars_[size_t(other)].vertical == c.vertical) return false;
        across = true;
    }
    return across;
}

LevelBoard::SwipeResult LevelBoard::Swipe(int car, SwipeDir dir) {
    SwipeResult r = Probe(car, dir);
    if (r.outcome == Outcome::Blocked) return r;
    Paint(car, -1);
    BoardCar& c = cars_[size_t(car)];
    if (r.outcome == Outcome::Left) {
        c.out = true;
        --carsLeft_;
        return r;
    }
    int step = (dir == SwipeDir::Up || dir == SwipeDir::Right) ? r.cells : -r.cells;
    (c.vertical ? c.z : c.x) += step;
    Paint(car, car);
    return r;
}

std::string LevelBoard::Key() const {
    std::string key(cars_.size(), '\0');
    for (size_t i = 0; i < cars_.size(); ++i)
        key[i] = cars_[i].out ? char(0xff) : char(cars_[i].vertical ? cars_[i].z : cars_[i].x);
    return key;
}

void LevelBoard::Restore(const std::string& key) {
    for (size_t i = 0; i < cars_.size(); ++i) {
        BoardCar& c = cars_[i];
        if (!c.out) Paint(int(i), -1);
        bool out = uint8_t(key[i]) == 0xff;
        if (c.out != out) carsLeft_ += out ? -1 : 1;
        c.out = out;
        if (!out) (c.vertical ? c.z : c.x) = uint8_t(key[i]);
    }
    for (size_t i = 0; i < cars_.size(); ++i)
        if (!cars_[i].out) Paint(int(i), int(i));
}

bool LevelBoard::LaneOpens(int car, SwipeDir dir) const {
    const BoardCar& c = cars_[size_t(car)];
    int limit = c.vertical ? height_ : width_, lane = c.vertical ? c.x : c.z;
    bool ahead = dir == SwipeDir::Up || dir == SwipeDir::Right;
    int low = c.vertical ? c.z : c.x;
    int from = ahead ? low + c.length : low - 1, to = ahead ? limit : -1, step = ahead ? 1 : -1;
    for (int p = from; p != to; p += step)
        for (int k = 0; k < kCarWidth; ++k)
            if (IsBlocked(c.vertical ? lane + k : p, c.vertical ? p : lane + k)) return false;
    return true;
}

bool LevelBoard::IsLocked() const {
    // Ways out per car: bit 0 forward (up or right), bit 1 backward.
    std::vector<uint8_t> ways(cars_.size(), 0);
    for (size_t i = 0; i < cars_.size(); ++i) {
        if (cars_[i].out) continue;
        const BoardCar& c = cars_[i];
        ways[i] = uint8_t((LaneOpens(int(i), c.vertical ? SwipeDir::Up : SwipeDir::Right) ? 1 : 0) |
                          (LaneOpens(int(i), c.vertical ? SwipeDir::Down : SwipeDir::Left) ? 2 : 0));
        if (ways[i] == 0) return true;
    }
    // Cars of one axis whose lanes share a row (or column) can never pass each other.
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < cars_.size(); ++i) {
            if (cars_[i].out) continue;
            const BoardCar& a = cars_[i];
            for (size_t j = 0; j < cars_.size(); ++j) {
                const BoardCar& b = cars_[j];
                if (j == i || b.out || b.vertical != a.vertical) continue;
                int laneA = a.vertical ? a.x : a.z, laneB = b.vertical ? b.x : b.z;
                if (std::abs(laneA - laneB) >= kCarWidth) continue;
                int posA = a.vertical ? a.z : a.x, posB = b.vertical ? b.z : b.x;
                uint8_t through = posB > posA ? 1 : 2;  // the way of a that runs through b
                uint8_t back = through == 1 ? 2 : 1;    // b's way that runs through a
                if ((ways[i] & through) && ways[j] == back) {
                    ways[i] = uint8_t(ways[i] & ~through);
                    if (ways[i] == 0) return true;
                    changed = true;
                }
            }
        }
    }
    return false;
}
