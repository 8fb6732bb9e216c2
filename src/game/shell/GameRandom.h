#pragma once
// The game's one random source. Seeded afresh for every level run (from the level and the run), so a run
// replays draw for draw; nothing in the game draws from an unseeded source.
#include <cstdint>

class GameRandom {
public:
    /// Starts the sequence over from `seed`.
    static void Seed(uint64_t seed);
    /// The seed the running sequence started from.
    static uint64_t CurrentSeed();
    /// The seed of run `run` of level `level`: different runs of one level draw differently.
    static uint64_t SeedFor(int level, uint64_t run);
    /// A whole number drawn uniformly from [a, b); `a` when the range is empty.
    static int Range(int a, int b);
    /// A number drawn uniformly from [0, 1).
    static float Value();

private:
    static uint64_t Next();
    static inline uint64_t sSeed = 1;
    static inline uint64_t sState = 1;
};
