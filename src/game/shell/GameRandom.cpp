#include "game/shell/GameRandom.h"

namespace {

// splitmix64: small, fast, and the same numbers on every compiler and standard library.
uint64_t Mix(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void GameRandom::Seed(uint64_t seed) {
    sSeed = seed;
    sState = seed;
}

uint64_t GameRandom::CurrentSeed() {
    return sSeed;
}

uint64_t GameRandom::SeedFor(int level, uint64_t run) {
    uint64_t s = uint64_t(uint32_t(level)) << 32 ^ run;
    return Mix(s);
}

uint64_t GameRandom::Next() {
    return Mix(sState);
}

int GameRandom::Range(int a, int b) {
    if (b <= a) return a;
    uint64_t span = uint64_t(int64_t(b) - int64_t(a));
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r = Next();
    while (r >= limit) r = Next();
    return int(int64_t(a) + int64_t(r % span));
}

float GameRandom::Value() {
    return float(Next() >> 40) / float(1u << 24);
}
