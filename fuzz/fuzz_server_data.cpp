// The server's player-data snapshot and rank answers.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/online/RankData.h"
#include "game/online/ServerData.h"

// Both readers get the same bytes, so one corpus serves both. Results and error text are dropped:
// the target only asks that the parsing gets through.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::Log::SetQuiet(true);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    ServerData snapshot;
    ServerData::FromJson(text, snapshot, error);
    RankData rank;
    RankData::FromJson(text, rank, error);
    return 0;
}
