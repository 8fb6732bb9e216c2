#pragma once
// The lot as a grid: a swiped car slides along its axis until something stops it, or leaves the lot for good.
//
// Rest: a car that hits a car, a wall or an obstacle comes to rest on the whole cells right next to it.
// Side bump: a car on the lot's edge cell at one end carries that side's mark; swiped away from that edge
// straight into a car of the other axis (nothing else in the row ahead), it leaves the lot by the marked
// side.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/level/LevelDataSO.h"

/// Swipe direction in level coordinates: up is +z (away from the camera), right is +x.
enum class SwipeDir : uint8_t { Up, Down, Left, Right };

const char* SwipeDirName(SwipeDir dir);
/// Unit vector of a swipe direction in level coordinates (x right, z toward the lot's top).
qe::Vec3 SwipeDirVector(SwipeDir dir);
/// Parses "up", "down", "left" or "right"; false for anything else.
bool ParseSwipeDir(const std::string& name, SwipeDir& dir);

struct BoardCar {
    bool vertical = false;  ///< moves along z
    int length = 3;         ///< 3 small, 4 middle, 5 big; every car is two cells wide
    int x = 0;              ///< lowest cell column, lot-local
    int z = 0;              ///< lowest cell row, lot-local
    bool out = false;       ///< left the lot
};

/// A board that breaks the construction rules (a car off the grid, cars overlapping, ...).
struct BoardError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class LevelBoard {
public:
    enum class Outcome : uint8_t { Blocked, Moved, Left };
    struct SwipeResult {
        Outcome outcome = Outcome::Blocked;
        int cells = 0;  ///< cells travelled inside the lot (to its edge when the car left)
        /// Left by a side bump: out through the edge behind it, the way opposite to the swipe.
        bool sideBump = false;
    };

    /// Coordinates of a level file lie within ±this; the lot's widest side is kMaxSide cells.
    static constexpr float kMaxCoordinate = 100000;
    static constexpr int kMaxSide = 256;

    /// Empty lot of `width` × `height` cells.
    LevelBoard(int width, int height);
    /// The lot of a level file; cars in id order (big-right, big-down, mid-right, mid-down, small-right,
    /// small-down).
    static LevelBoard FromLevel(const LevelData& level);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsBlocked(int x, int z) const { return blocked_[Index(x, z)] != 0; }
    /// Car index covering a cell, -1 when none.
    int CarAt(int x, int z) const { return occupant_[Index(x, z)]; }
    const std::vector<BoardCar>& Cars() const { return cars_; }
    int CarsLeft() const { return carsLeft_; }
    bool Won() const { return carsLeft_ == 0; }

    void Block(int x, int z);
    /// Adds a car; throws BoardError when it leaves the grid or covers a wall, obstacle or car.
    int AddCar(const BoardCar& car);

    /// What a swipe would do, without doing it. A direction across the car's axis is Blocked.
    SwipeResult Probe(int car, SwipeDir dir) const;
    /// A swipe into what stands right ahead makes a side bump (see the rule above).
    bool SideBumps(int car, SwipeDir dir) const;
    /// Swipes a car: it moves to where Probe says, or leaves the lot.
    SwipeResult Swipe(int car, SwipeDir dir);

    /// False when walls or obstacles close the car's lane on this side for good.
    bool LaneOpens(int car, SwipeDir dir) const;
    /// True when some car can never leave, whatever is swiped: its lane is closed for good on both sides, or
    /// on its one open side stands a car of the same axis whose only way out runs back through it.
    bool IsLocked() const;

    /// The cars' places as one key (solver states).
    std::string Key() const;
    /// Puts every car back where `key` says (a key of this board).
    void Restore(const std::string& key);

private:
    int Index(int x, int z) const { return z * width_ + x; }
    void Paint(int car, int value);

    int width_;
    int height_;
    std::vector<uint8_t> blocked_;
    std::vector<int16_t> occupant_;
    std::vector<BoardCar> cars_;
    int carsLeft_ = 0;
};
