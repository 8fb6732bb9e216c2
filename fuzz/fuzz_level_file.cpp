// A level file: the reader, then every rule the level tools check, which builds the lot board.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/level/LevelDataSO.h"
#include "game/level/LevelRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::Log::SetQuiet(true);
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        LevelDataSO level = LevelDataSO::FromJson(text, "levels/lv_fuzz");
        LevelRules::AllFaults(level, 1);
    } catch (const LevelFileError&) {
    }
    return 0;
}
