#include "game/level/LevelStateTable.h"

#include <algorithm>

namespace {

constexpr size_t kFirstSlots = 1 << 12;

uint64_t Mix(uint64_t h) {
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    return h ^ (h >> 31);
}

}  // namespace

LevelStateTable::LevelStateTable(int keyWords)
    : words_(keyWords),
      stride_(size_t(keyWords) + 1),
      slots_(kFirstSlots * stride_, 0),
      mask_(kFirstSlots - 1) {}

uint64_t LevelStateTable::Hash(const uint64_t* key) const {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (int w = 0; w < words_; ++w) h = Mix(h ^ key[w]);
    return h;
}

LevelStateTable::Entry LevelStateTable::Insert(const uint64_t* key, uint64_t hash) {
    // Half full at most keeps the runs short; grown first, so the entry's value stays put until the next
    // Insert.
    if ((count_ + 1) * 2 > mask_ + 1) Grow();
    for (size_t slot = size_t(hash) & mask_;; slot = (slot + 1) & mask_) {
        uint64_t* s = &slots_[slot * stride_];
        if (s[0] == 0) {
            int32_t state = int32_t(count_++);
            keys_.insert(keys_.end(), key, key + words_);
            s[0] = uint64_t(state) + 1;
            std::copy_n(key, words_, s + 1);
            return {state, true, s};
        }
        bool same = true;
        for (int w = 0; w < words_; ++w) same &= s[1 + w] == key[w];
        if (same) return {int32_t(uint32_t(s[0]) - 1), false, s};
    }
}

void LevelStateTable::Grow() {
    std::vector<uint64_t> old(slots_.size() * 2, 0);
    old.swap(slots_);
    mask_ = (mask_ + 1) * 2 - 1;
    for (size_t from = 0; from < old.size(); from += stride_) {
        if (old[from] == 0) continue;
        size_t slot = size_t(Hash(&old[from + 1])) & mask_;
        while (slots_[slot * stride_] != 0) slot = (slot + 1) & mask_;
        std::copy_n(&old[from], stride_, &slots_[slot * stride_]);
    }
}
