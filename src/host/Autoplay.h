#pragma once
// The autoplay mode of the host: the bot plays a range of levels in one process and reports each.
#include <cstdio>

#include "host/AutoplayReport.h"

namespace qe {
class AssetLoader;
class HeadlessRunner;
}  // namespace qe

struct AutoplayOptions {
    LevelRange levels;
    int loops = 1;  ///< times through the range (a soak run when more than one)
    /// Resident memory is reported after every this many levels.
    static constexpr int kMemoryEvery = 100;
};

class Autoplay {
public:
    /// Plays the range in the started game: a line per level to `out`, the resident memory after every
    /// hundred levels, then a summary. 0 when every level was won within its budgets, else 1.
    static int Run(qe::HeadlessRunner& run, const qe::AssetLoader& loader, const AutoplayOptions& options,
                   std::FILE* out);
};
