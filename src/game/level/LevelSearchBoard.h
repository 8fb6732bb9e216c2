#pragma once
// The solver's working copy of a lot: every car's place packed into a few words, and the cells as bit lines
// (rows and columns), so a swipe is a handful of bit operations and a state is a short key. It plays by the
// rules of LevelBoard and agrees with it swipe for swipe.
#include <bit>
#include <cstdint>
#include <vector>

#include "game/level/LevelBoard.h"

class LevelSearchBoard {
public:
    /// The place of a car that left the lot.
    static constexpr int kOut = -1;

    /// The lot of `board` with its cars where they stand now.
    explicit LevelSearchBoard(const LevelBoard& board);

    int CarCount() const { return int(cars_.size()); }
    int CarsLeft() const { return carsLeft_; }
    bool Vertical(int car) const { return cars_[size_t(car)].vertical; }
    /// Lowest cell along the car's axis, kOut once it left.
    int Place(int car) const { return cars_[size_t(car)].low; }

    /// 64-bit words of a packed state.
    int KeyWords() const { return keyWords_; }
    void Pack(uint64_t* key) const;
    /// Puts every car where `key` (a key of this lot) says.
    void Unpack(const uint64_t* key);
    /// The same from `current`, the key of where the cars stand now: only the cars whose bits differ move.
    void Unpack(const uint64_t* key, const uint64_t* current);
    /// Rewrites one car's place inside `key`.
    void SetPlace(uint64_t* key, int car, int place) const;

    /// The place a swipe takes the car to (forward is up or right), kOut when it leaves; false when blocked.
    bool Probe(int car, bool forward, int& place) const;
    /// Moves a car to `place` (kOut takes it out of the lot).
    void Move(int car, int place);

    /// The solver's estimate: cars left, plus one when swipes that take cars out can no longer empty the lot
    /// on their own and no side bump may come up. Never more than a win needs.
    int Estimate();

private:
    struct SearchCar {
        bool vertical = false;
        int length = 0;
        int lane = 0;   ///< lowest line across the axis (z of a car moving along x)
        int low = 0;    ///< lowest cell along the axis, kOut once out
        int limit = 0;  ///< cells along the axis
        int minLow = 0;
        size_t line = 0;   ///< offset of its first lane line in lines_
        size_t cross = 0;  ///< offset of the first line across its axis
        int word = 0;      ///< key word and bit of the packed place
        int shift = 0;
        uint64_t mask = 0;
        /// Walls and obstacles leave its lane open ahead (bit 0) and behind (bit 1); they never change
        /// sides, as no car drives through them.
        uint8_t ways = 0;
    };

    // Every row (orientation 0) and column (orientation 1) is two lines: the cells of the cars that drive
    // along it and of walls and obstacles, then the cells of the cars that cross it. The lanes of a car
    // moving along x are rows.
    static constexpr int kAlong = 0;
    static constexpr int kAcross = 1;
    size_t LineOffset(int orientation, int index, int set) const {
        return ((size_t(orientation) * size_t(maxLines_) + size_t(index)) * 2 + size_t(set)) * size_t(words_);
    }
    /// The bit of cell `along` on one of the car's two lanes (k 0 or 1) in line set `set`.
    bool Cell(const SearchCar& c, int k, int set, int along) const {
        return (lines_[c.line + size_t(2 * k + set) * size_t(words_) + size_t(along >> 6)] >> (along & 63)) &
               1;
    }
    void FlipLines(const SearchCar& c);
    void FlipWideLines(const SearchCar& c);
    bool LaneClear(const SearchCar& c, int from, int to) const;
    bool SideBumps(const SearchCar& c, bool forward) const;
    bool MayBump(const SearchCar& c) const;
    /// Whether the first `left` cars of waiting_ all leave by straight exits.
    bool ExitsEmptyTheLot(int left);

    int width_;
    int height_;
    int words_;     ///< words of one line
    int maxLines_;  ///< lines per orientation
    int keyWords_ = 0;
    int carsLeft_ = 0;
    std::vector<SearchCar> cars_;
    std::vector<uint16_t> carOfBit_;  ///< per bit of a key, the car whose place it codes
    std::vector<uint64_t> lines_;
    // Scratch of Estimate, kept to spare an allocation per state.
    std::vector<int> waiting_;
    std::vector<int> lifted_;
};

// The search calls these for every swipe of every state.

inline void LevelSearchBoard::SetPlace(uint64_t* key, int car, int place) const {
    const SearchCar& c = cars_[size_t(car)];
    uint64_t code = place == kOut ? c.mask : uint64_t(place - c.minLow);
    key[c.word] = (key[c.word] & ~(c.mask << c.shift)) | (code << c.shift);
}

inline bool LevelSearchBoard::Probe(int car, bool forward, int& place) const {
    const SearchCar& c = cars_[size_t(car)];
    if (c.low == kOut) return false;
    int front = forward ? c.low + c.length : c.low - 1;
    if (front < 0 || front >= c.limit) {
        place = kOut;
        return true;
    }
    // The first wall, obstacle or car the front meets; none on the way: it leaves.
    const uint64_t* a = &lines_[c.line];
    size_t n = size_t(words_);
    auto cells = [&](int w) { return a[w] | a[n + size_t(w)] | a[2 * n + size_t(w)] | a[3 * n + size_t(w)]; };
    int hit = forward ? c.limit : -1;
    if (words_ == 1) {
        uint64_t cells = a[0] | a[1] | a[2] | a[3];
        uint64_t m = forward ? cells & (~uint64_t(0) << front) : cells & ((uint64_t(2) << front) - 1);
        if (m != 0) hit = forward ? std::countr_zero(m) : 63 - std::countl_zero(m);
    } else if (forward) {
        uint64_t from = ~uint64_t(0) << (front & 63);
        for (int w = front >> 6; w < words_; ++w, from = ~uint64_t(0))
            if (uint64_t m = cells(w) & from) {
                hit = w * 64 + std::countr_zero(m);
                break;
            }
    } else {
        uint64_t to = (uint64_t(2) << (front & 63)) - 1;  // wraps to every bit at 63
        for (int w = front >> 6; w >= 0; --w, to = ~uint64_t(0))
            if (uint64_t m = cells(w) & to) {
                hit = w * 64 + 63 - std::countl_zero(m);
                break;
            }
    }
    if (hit == c.limit || hit < 0) {
        place = kOut;
        return true;
    }
    if (hit != front) {
        place = forward ? hit - c.length : hit + 1;
        return true;
    }
    if (!SideBumps(c, forward)) return false;
    place = kOut;
    return true;
}

inline void LevelSearchBoard::FlipLines(const SearchCar& c) {
    // A car's cells are empty when it is put down and its own when it is lifted: flipping does both.
    if (words_ != 1) return FlipWideLines(c);
    uint64_t along = ((uint64_t(1) << c.length) - 1) << c.low, across = uint64_t(3) << c.lane;
    uint64_t* lane = &lines_[c.line];
    uint64_t* cross = &lines_[c.cross + size_t(c.low) * 2];
    lane[0] ^= along;
    lane[2] ^= along;
    switch (c.length) {  // the lengths of the cars the game has, unrolled
        case 5:
            cross[8] ^= across;
            [[fallthrough]];
        case 4:
            cross[6] ^= across;
            [[fallthrough]];
        case 3:
            cross[4] ^= across;
            cross[2] ^= across;
            cross[0] ^= across;
            break;
        default:
            for (int i = 0; i < c.length; ++i) cross[2 * i] ^= across;
    }
}

inline void LevelSearchBoard::Move(int car, int place) {
    SearchCar& c = cars_[size_t(car)];
    if (c.low == place) return;
    if (c.low != kOut)
        FlipLines(c);
    else
        ++carsLeft_;
    c.low = place;
    if (place != kOut)
        FlipLines(c);
    else
        --carsLeft_;
}
