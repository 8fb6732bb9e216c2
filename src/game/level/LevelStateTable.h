#pragma once
// The states a search has met, packed keys of a fixed number of words, each numbered in the order it was
// first met and carrying one number of the search's own. Open addressing over one flat array that holds the
// keys themselves, so a look-up touches one place in memory; no allocation per state beyond the arrays'
// growth.
#include <cstddef>
#include <cstdint>
#include <vector>

class LevelStateTable {
public:
    /// One state as found or added; good until the next Insert.
    struct Entry {
        int32_t state;  ///< number of the state
        bool added;     ///< first met by this Insert
        uint64_t* slot;
        /// The search's number for the state, 0 when new.
        uint32_t Value() const { return uint32_t(*slot >> 32); }
        void SetValue(uint32_t v) const { *slot = (*slot & 0xffffffffull) | (uint64_t(v) << 32); }
    };

    explicit LevelStateTable(int keyWords);

    uint64_t Hash(const uint64_t* key) const {
        uint64_t h = 0x9e3779b97f4a7c15ull;
        for (int w = 0; w < words_; ++w) h = Mix(h ^ key[w]);
        return h;
    }
    /// Starts fetching the slot of `hash` for an Insert soon after.
    void Prefetch(uint64_t hash) const { __builtin_prefetch(&slots_[(size_t(hash) & mask_) * stride_]); }
    /// Finds `key` (whose Hash is `hash`) or adds it as the next state.
    Entry Insert(const uint64_t* key, uint64_t hash) {
        // Half full at most keeps the runs short; grown first, so the entry stays put until the next Insert.
        if ((count_ + 1) * 2 > mask_ + 1) Grow();
        for (size_t slot = size_t(hash) & mask_;; slot = (slot + 1) & mask_) {
            uint64_t* s = &slots_[slot * stride_];
            if (s[0] == 0) return Add(s, key);
            bool same = s[1] == key[0];
            for (int w = 1; w < words_; ++w) same &= s[1 + w] == key[w];
            if (same) return {int32_t(uint32_t(s[0]) - 1), false, s};
        }
    }
    /// The key of state `state`; good until the next Insert.
    const uint64_t* Key(int32_t state) const { return &keys_[size_t(state) * size_t(words_)]; }
    size_t Size() const { return count_; }

private:
    static uint64_t Mix(uint64_t h) {
        h ^= h >> 30;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 27;
        h *= 0x94d049bb133111ebull;
        return h ^ (h >> 31);
    }
    Entry Add(uint64_t* slot, const uint64_t* key);
    void Grow();

    int words_;
    /// Words per slot: the state number plus one (zero: empty) in the low half and the value in the high
    /// half, then the key.
    size_t stride_;
    std::vector<uint64_t> keys_;
    std::vector<uint64_t> slots_;
    size_t mask_;
    size_t count_ = 0;
};
