// A resource catalogue.
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "game/resources/ResCatalog.h"

// A catalogue error is an accepted answer to malformed input; any other exception leaves the
// target and ends the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qe::Log::SetQuiet(true);
    try {
        ResCatalog::Parse(std::string(reinterpret_cast<const char*>(data), size),
                          "Assets/Quillon/Config/Fuzz.xml");
    } catch (const ResCatalog::Error&) {
    }
    return 0;
}
