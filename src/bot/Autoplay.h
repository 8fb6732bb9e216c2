#pragma once
// The autoplay mode of the host: the bot plays a range of levels in one process and reports each.
#include <cstdint>
#include <cstdio>

#include "bot/AutoplayReport.h"

namespace qe {
class AssetLoader;
class HeadlessRunner;
}  // namespace qe

struct AutoplayOptions {
    LevelRange levels;
    int loops = 1;  ///< times through the range (a soak run when more than one)
    /// Random play instead of the recorded wins: swipes drawn by `seed`, at most `swipes` a level.
    bool random = false;
    uint32_t seed = 1;
    int swipes = 30;
    /// Resident memory is reported after every this many levels.
    static constexpr int kMemoryEvery = 100;
};

class Autoplay {
public:
    /// Plays the range in the started game: a line per level to `out`, the resident memory after every
    /// hundred levels, then a summary. 0 when every level was won within its budgets, else 1.
    static int Run(qe::HeadlessRunner& run, const qe::AssetLoader& loader, const AutoplayOptions& options,
                   std::FILE* out);
    /// Random play of the range with the traffic watched every physics step: a line per level, then the
    /// runs, swipes and physics steps checked and the violations of each rule. 0 when there were none.
    static int RunRandom(qe::HeadlessRunner& run, const AutoplayOptions& options, std::FILE* out);
};
