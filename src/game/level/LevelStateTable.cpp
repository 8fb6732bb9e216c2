/*
 * Holds the table's slower paths: the first allocation, storing a new key in the empty slot Insert
 * found, and doubling the slots.
 */
#include "game/level/LevelStateTable.h"

#include <algorithm>

namespace {

// A power of two, so that masking a hash with 4096 - 1 gives a slot index.
constexpr size_t kFirstSlots = 1 << 12;

}  // namespace

LevelStateTable::LevelStateTable(int keyWords)
    : words_(keyWords),
      stride_(size_t(keyWords) + 1),
      slots_(kFirstSlots * stride_, 0),
      mask_(kFirstSlots - 1) {}

LevelStateTable::Entry LevelStateTable::Add(uint64_t* slot, const uint64_t* key) {
    int32_t state = int32_t(count_++);
    for (int w = 0; w < words_; ++w) keys_.push_back(key[w]);
    // State 0 is stored as 1, because 0 marks an empty slot.
    slot[0] = uint64_t(state) + 1;
    for (int w = 0; w < words_; ++w) slot[1 + w] = key[w];
    return {state, true, slot};
}

void LevelStateTable::Grow() {
    std::vector<uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    mask_ = (mask_ + 1) * 2 - 1;
    for (size_t from = 0; from < old.size(); from += stride_) {
        if (old[from] == 0) continue;
        // Slots keep no hash, so it is computed again from the key.
        size_t slot = size_t(Hash(&old[from + 1])) & mask_;
        while (slots_[slot * stride_] != 0) slot = (slot + 1) & mask_;
        std::copy_n(&old[from], stride_, &slots_[slot * stride_]);
    }
}
