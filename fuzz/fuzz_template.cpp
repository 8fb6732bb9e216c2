// A template or scene file, read with every engine and game component type known.
#include <cstdint>
#include <string>

#include "engine/assets/AssetReader.h"
#include "engine/assets/EngineTypes.h"
#include "engine/core/Log.h"
#include "game/resources/RegisterGameTypes.h"

namespace {
const qe::TypeRegistry& Types() {
    static qe::TypeRegistry types = [] {
        qe::TypeRegistry t;
        qe::RegisterEngineTypes(t);
        RegisterGameTypes(t);
        return t;
    }();
    return types;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::Log::SetQuiet(true);
    static qe::AssetReader reader(Types());
    reader.Read(std::string(reinterpret_cast<const char*>(data), size), "Assets/Fuzz.json", "Fuzz.json");
    return 0;
}
