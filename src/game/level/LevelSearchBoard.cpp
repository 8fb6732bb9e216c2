/*
 * Keeps a lot as bit lines and packed keys, and works out the solver's estimate on them. The
 * constructor reads a LevelBoard once: it marks the walls, gives each car a field in the key just
 * wide enough for its reachable places, and puts the cars into the lines. After that Pack writes
 * the places into a key, Unpack moves the cars to match one, and Estimate tests whether straight
 * exits alone can empty the lot. The car places, the lines and carsLeft_ must agree at all times;
 * Move updates them together. Estimate lifts cars out for its test and puts them back before it
 * returns.
 */
#include "game/level/LevelSearchBoard.h"

#include <algorithm>

namespace {

// FlipLines has the same width built in as the two-bit value 3, so the two must change together.
constexpr int kCarWidth = 2;

// Flips bits [from, from + count) of a line.
void Flip(uint64_t* line, int from, int count) {
    // Goes word by word. From 60 with a count of 8 it flips bits 60 to 63 of the first word, then
    // bits 0 to 3 of the next. A full word gets its own mask, as shifting by 64 is undefined.
    for (int i = from, end = from + count; i < end;) {
        int bit = i & 63, n = std::min(64 - bit, end - i);
        line[i >> 6] ^= (n == 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1) << bit;
        i += n;
    }
}

}  // namespace

LevelSearchBoard::LevelSearchBoard(const LevelBoard& board)
    : width_(board.Width()),
      height_(board.Height()),
      words_((std::max(board.Width(), board.Height()) + 63) / 64),
      maxLines_(std::max(board.Width(), board.Height())),
      lines_(size_t(4) * size_t(maxLines_) * size_t(words_), 0) {
    for (int z = 0; z < height_; ++z)
        for (int x = 0; x < width_; ++x)
            if (board.IsBlocked(x, z)) {
                // A wall is marked in its row and in its column, both in the kAlong set, so cars
                // of either axis stop at it and SideBumps does not take it for a crossing car.
                Flip(&lines_[LineOffset(0, z, kAlong)], x, 1);
                Flip(&lines_[LineOffset(1, x, kAlong)], z, 1);
            }
    int bit = 0;
    for (const BoardCar& b : board.Cars()) {
        SearchCar c;
        c.vertical = b.vertical;
        c.length = b.length;
        c.lane = b.vertical ? b.x : b.z;
        c.low = b.out ? kOut : (b.vertical ? b.z : b.x);
        c.limit = b.vertical ? height_ : width_;
        c.line = LineOffset(c.vertical, c.lane, kAlong);
        c.cross = LineOffset(!c.vertical, 0, kAcross);
        int span = 1;
        if (!b.out) {
            // A car covers two lanes, so a wall in either one stops it.
            auto wallAcross = [&](int along) {
                return board.IsBlocked(c.vertical ? c.lane : along, c.vertical ? along : c.lane) ||
                       board.IsBlocked(c.vertical ? c.lane + 1 : along, c.vertical ? along : c.lane + 1);
            };
            // Widens the range until a wall or the edge. Other cars are ignored because they can
            // move away. A car of length 3 on a clear axis of 10 cells can stand at 0 to 7, a span
            // of 8.
            int minLow = c.low, maxLow = c.low;
            while (minLow > 0 && !wallAcross(minLow - 1)) --minLow;
            while (maxLow + c.length < c.limit && !wallAcross(maxLow + c.length)) ++maxLow;
            c.minLow = minLow;
            span = maxLow - minLow + 1;
            c.ways = uint8_t((maxLow + c.length == c.limit ? 1 : 0) | (minLow == 0 ? 2 : 0));
        }
        // Codes 0 .. span - 1 are places from minLow; the all-ones code is out.
        int bits = std::bit_width(unsigned(span));
        // A field that does not fit starts a new word, so no car is split over two words.
        if (bit + bits > 64) ++keyWords_, bit = 0;
        c.word = keyWords_;
        c.shift = bit;
        c.mask = (uint64_t(1) << bits) - 1;
        bit += bits;
        cars_.push_back(c);
    }
    // Until here keyWords_ was the index of the last word; now it becomes the count.
    keyWords_ += 1;
    carOfBit_.assign(size_t(keyWords_) * 64, 0);
    for (size_t car = 0; car < cars_.size(); ++car)
        for (int b = 0; b < int(std::bit_width(cars_[car].mask)); ++b)
            carOfBit_[size_t(cars_[car].word * 64 + cars_[car].shift + b)] = uint16_t(car);
    for (const SearchCar& c : cars_)
        if (c.low != kOut) {
            FlipLines(c);
            ++carsLeft_;
        }
    waiting_.resize(cars_.size());
    lifted_.resize(cars_.size());
}

void LevelSearchBoard::Pack(uint64_t* key) const {
    // Cleared first because the fields are merged in with OR.
    std::fill(key, key + keyWords_, 0);
    for (const SearchCar& c : cars_)
        key[c.word] |= (c.low == kOut ? c.mask : uint64_t(c.low - c.minLow)) << c.shift;
}

void LevelSearchBoard::Unpack(const uint64_t* key) {
    // Cars are flipped into and out of the lines, so one may land where another still stands.
    for (int car = 0; car < CarCount(); ++car) {
        const SearchCar& c = cars_[size_t(car)];
        uint64_t code = (key[c.word] >> c.shift) & c.mask;
        Move(car, code == c.mask ? kOut : c.minLow + int(code));
    }
}

// Only differing bits are looked at, so `current` must describe where the cars really stand, or a
// car that should move is missed.
void LevelSearchBoard::Unpack(const uint64_t* key, const uint64_t* current) {
    for (int w = 0; w < keyWords_; ++w)
        for (uint64_t diff = key[w] ^ current[w]; diff != 0;) {
            int car = carOfBit_[size_t(w * 64 + std::countr_zero(diff))];
            const SearchCar& c = cars_[size_t(car)];
            // Clears the whole field of this car, so it is handled once even when several of its
            // bits differ.
            diff &= ~(c.mask << c.shift);
            uint64_t code = (key[w] >> c.shift) & c.mask;
            Move(car, code == c.mask ? kOut : c.minLow + int(code));
        }
}

// The version for lines longer than one word. The two line sets alternate, so the next lane or
// crossing line is 2 * words_ further on.
void LevelSearchBoard::FlipWideLines(const SearchCar& c) {
    uint64_t* lane = &lines_[c.line];
    uint64_t* cross = &lines_[c.cross + size_t(c.low) * 2 * size_t(words_)];
    for (int k = 0; k < kCarWidth; ++k) Flip(lane + 2 * k * words_, c.low, c.length);
    for (int i = 0; i < c.length; ++i) Flip(cross + 2 * i * words_, c.lane, kCarWidth);
}

bool LevelSearchBoard::SideBumps(const SearchCar& c, bool forward) const {
    // The tail must touch the edge behind it: going forward the car starts at cell 0, going back
    // it ends at the last one.
    if (forward ? c.low != 0 : c.low + c.length != c.limit) return false;
    int front = forward ? c.low + c.length : c.low - 1;
    // A car that fills its whole axis has no cell ahead to bump into.
    if (front < 0 || front >= c.limit) return false;
    // Nothing of its own axis, no wall and no obstacle right ahead, and a crossing car.
    bool across = false;
    for (int k = 0; k < kCarWidth; ++k) {
        if (Cell(c, k, kAlong, front)) return false;
        across |= Cell(c, k, kAcross, front);
    }
    return across;
}

// A side bump may come up while cars only leave: a car on an edge cell has a crossing car right ahead.
bool LevelSearchBoard::MayBump(const SearchCar& c) const {
    // Looser than SideBumps: a wall or a car of the same axis right ahead is not ruled out, so
    // this can say yes where no bump is possible now.
    int front = c.low + c.length;
    if (c.low == 0 && front < c.limit && (Cell(c, 0, kAcross, front) || Cell(c, 1, kAcross, front)))
        return true;
    return front == c.limit && c.low > 0 &&
           (Cell(c, 0, kAcross, c.low - 1) || Cell(c, 1, kAcross, c.low - 1));
}

// Tests cells `from` up to but not including `to`, in both lanes and both line sets. An empty
// range is clear.
bool LevelSearchBoard::LaneClear(const SearchCar& c, int from, int to) const {
    if (from >= to) return true;
    const uint64_t* a = &lines_[c.line];
    size_t n = size_t(words_);
    for (int w = from >> 6, last = (to - 1) >> 6; w <= last; ++w) {
        uint64_t m = ~uint64_t(0);
        if (w == from >> 6) m &= ~uint64_t(0) << (from & 63);
        // Keeps the bits up to to - 1. With from = 3 and to = 5 the two masks leave bits 3 and 4.
        // At bit 63 the shift wraps to 0 and the subtraction gives all ones.
        if (w == last) m &= (uint64_t(2) << ((to - 1) & 63)) - 1;
        size_t i = size_t(w);
        if ((a[i] | a[n + i] | a[2 * n + i] | a[3 * n + i]) & m) return false;
    }
    return true;
}

bool LevelSearchBoard::ExitsEmptyTheLot(int left) {
    // Straight exits only free lanes, so the order they are taken in does not matter. The cars taken out
    // are lifted from the lines and put back at the end.
    int* waiting = waiting_.data();
    int* lifted = lifted_.data();
    int out = 0;
    // Each pass may open lanes for cars that were stuck before, so passes repeat until one frees
    // nobody.
    for (bool progress = true; progress && left > 0;) {
        progress = false;
        for (int i = 0; i < left;) {
            const SearchCar& c = cars_[size_t(waiting[i])];
            int end = c.low + c.length;
            bool exits;
            if (words_ == 1) {
                const uint64_t* a = &lines_[c.line];
                uint64_t cells = a[0] | a[1] | a[2] | a[3];
                // The test for 64 comes first because a shift by 64 is undefined; a car ending
                // there has nothing ahead of it.
                exits = ((c.ways & 1) && (end == 64 || (cells >> end) == 0)) ||
                        ((c.ways & 2) && (cells & ((uint64_t(1) << c.low) - 1)) == 0);
            } else {
                exits =
                    ((c.ways & 1) && LaneClear(c, end, c.limit)) || ((c.ways & 2) && LaneClear(c, 0, c.low));
            }
            if (!exits) {
                ++i;
                continue;
            }
            FlipLines(c);
            lifted[out++] = waiting[i];
            // The last waiting car takes the free slot, so `i` stays put and that car is tested
            // next.
            waiting[i] = waiting[--left];
            progress = true;
        }
    }
    // A second flip undoes the first. The places and carsLeft_ were not touched, so the board is
    // as it was.
    for (int i = 0; i < out; ++i) FlipLines(cars_[size_t(lifted[i])]);
    return left == 0;
}

int LevelSearchBoard::Estimate() {
    // A side bump can vanish when its blocker goes first, so while one may come up the estimate claims no
    // more than the cars left.
    int left = 0;
    for (int car = 0; car < CarCount(); ++car) {
        const SearchCar& c = cars_[size_t(car)];
        if (c.low == kOut) continue;
        if (MayBump(c)) return carsLeft_;
        waiting_[size_t(left++)] = car;
    }
    // With five cars left the answer is 5 when straight exits clear them all, and 6 when some car
    // has to be moved without leaving first.
    return carsLeft_ + (ExitsEmptyTheLot(left) ? 0 : 1);
}
