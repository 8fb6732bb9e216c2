#pragma once
// The keys the GL front end compares frame to frame to tell whether what it drew is still the same.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace qe {

// Eight bytes a step: thousands of draws are hashed every frame.
inline uint64_t Mix(uint64_t h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

template <class T>
uint64_t Mix(uint64_t h, const T& v) {
    return Mix(h, &v, sizeof(v));
}

}  // namespace qe
