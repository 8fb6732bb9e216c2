// A map file through the level compiler's construction (the solver is left out: it would only time out).
#include <cstdint>
#include <string>

#include "tools/levelc/LevelCompiler.h"
#include "tools/levelc/TmxMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        TmxMap map = TmxMap::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.tmx");
        LevelCompiler::Build(map, 1);
    } catch (const std::exception&) {
    }
    return 0;
}
