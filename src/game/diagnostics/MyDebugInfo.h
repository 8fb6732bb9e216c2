#pragma once
// A testers' dump of the device, the render-quality settings and the scene's render settings into
// "info.txt" in the data folder. Nothing in the game calls it; it runs only with the host's log-debug
// switch on. The buffer is never cleared, so each dump in a run appends to what earlier ones wrote.
#include <string>

namespace qe {
class World;
}

class MyDebugInfo {
public:
    static constexpr const char* kFileName = "info.txt";
    static constexpr const char* kNone = "n/a";

    static inline std::string s_Builder = [] {
        std::string s;
        s.reserve(500);
        return s;
    }();

    /// Dumps with the persistent object's world (the settings of the scene it is in).
    static void DumpAll();
    static void DumpAll(const qe::World& world);
    /// Where the dump goes.
    static std::string FilePath();

private:
    static void Line(const std::string& name, const std::string& value);
    static void SystemInfo();
    static void QualitySetting(const qe::World& world);
    static void RenderSetting(const qe::World& world);
};
