/*
 * Collects device, quality and render settings as "name:value" lines in one shared static string
 * and writes that string to a file. The world overload of DumpAll drives the work: it brackets the
 * three sections with begin and end markers, and the section methods append through Line. Values
 * come from system calls, Linux's /proc and /sys files, and the world's camera and first light.
 * Whatever cannot be found is written as a placeholder, so the set of names stays the same from
 * dump to dump.
 */
#include "game/diagnostics/MyDebugInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/data/MyWxPrefs.h"
#include "game/shell/DontDestroy.h"

namespace {

std::string OrNone(const std::string& s) {
    return s.empty() ? MyDebugInfo::kNone : s;
}

// A file that cannot be opened gives an empty string, which the callers turn into the placeholder.
// That is the normal case for the battery files on a machine without a battery.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

/// The value after "key" and a colon in a "key : value" file such as /proc/cpuinfo.
std::string FieldOf(const std::string& path, const std::string& key) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // Compares just the start of the line, so the key must be specific enough to pick the
        // right entry. The first match wins, which for /proc/cpuinfo means the first processor
        // listed.
        if (line.compare(0, key.size(), key) != 0) continue;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        size_t start = line.find_first_not_of(" \t", colon + 1);
        // "MemTotal:   16384 kB" gives "16384 kB": the padding after the colon goes and the unit
        // stays. A key with nothing after its colon gives an empty string.
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

std::string Text(const qe::Color& c) {
    return qe::Format("RGBA({0}, {1}, {2}, {3})", c.r, c.g, c.b, c.a);
}

std::string Text(qe::ShadowMode m) {
    switch (m) {
        case qe::ShadowMode::None:
            return "None";
        case qe::ShadowMode::Hard:
            return "Hard";
        case qe::ShadowMode::Soft:
            return "Soft";
    }
    // Reached only by a value outside the three cases; without it the function could end with no
    // return value.
    return MyDebugInfo::kNone;
}

/// The first enabled camera on an active object.
const qe::Camera* MainCamera(const qe::World& world) {
    return world.FindComponent<qe::Camera>();
}

}  // namespace

void MyDebugInfo::Line(const std::string& name, const std::string& value) {
    s_Builder += name;
    s_Builder += ':';
    s_Builder += value;
    s_Builder += '\n';
}

std::string MyDebugInfo::FilePath() {
    return (std::filesystem::path(MyWxPrefs::DataFolder()) / kFileName).string();
}

void MyDebugInfo::DumpAll() {
    if (!DontDestroy::bLogDebug) return;
    // This overload takes its world from the persistent object, so without one there is nothing to
    // read from and it logs an error instead.
    if (!DontDestroy::Instance) {
        qe::Log::Error("===> 没有全局对象，无法导出调试信息");
        return;
    }
    DumpAll(DontDestroy::Instance->GetWorld());
}

void MyDebugInfo::DumpAll(const qe::World& world) {
    if (!DontDestroy::bLogDebug) return;
    s_Builder += "=====systeminfo begin=====\n";
    SystemInfo();
    s_Builder += "=====systeminfo end=====\n";
    s_Builder += "=====QualitySetting begin=====\n";
    QualitySetting(world);
    s_Builder += "=====QualitySetting end=====\n";
    s_Builder += "=====rendersetting begin=====\n";
    RenderSetting(world);
    s_Builder += "=====rendersetting end=====\n";
    std::string path = FilePath();
    qe::Log::Info("path:" + path);
    std::error_code ec;
    // With an error code passed, a failure here does not throw. If the folder is still missing,
    // the file cannot be opened and the check after writing logs it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Truncating loses nothing from this run, because the buffer still holds the earlier dumps and
    // is written out whole again. What a previous run left in the file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << s_Builder;
    if (!out) qe::Log::Error("===> 写入调试信息失败: " + path);
}

void MyDebugInfo::SystemInfo() {
    utsname u{};
    bool named = uname(&u) == 0;
    char host[256] = {};
    // The zeroed array and the size less one keep a terminating zero in place even when a long
    // host name is cut off.
    bool hosted = gethostname(host, sizeof host - 1) == 0;
    std::string battery = FirstLine("/sys/class/power_supply/BAT0/capacity");
    Line("batteryLevel", battery.empty() ? kNone : battery);
    Line("batteryStatus", OrNone(FirstLine("/sys/class/power_supply/BAT0/status")));
    Line("deviceModel", named ? std::string(u.machine) : kNone);
    Line("deviceName", hosted ? std::string(host) : kNone);
    Line("deviceType", "Desktop");
    Line("deviceUniqueIdentifier", kNone);
    Line("graphicsDeviceName", kNone);
    Line("graphicsDeviceVendor", kNone);
    Line("graphicsDeviceVersion", kNone);
    Line("operatingSystem", named ? std::string(u.sysname) + " " + u.release + " " + u.version : kNone);
    Line("operatingSystemFamily", named ? std::string(u.sysname) : kNone);
    // The standard library may return 0 here when it cannot tell the number of processors, and
    // that 0 is printed as it is.
    Line("processorCount", std::to_string(std::thread::hardware_concurrency()));
    Line("processorFrequency", OrNone(FieldOf("/proc/cpuinfo", "cpu MHz")));
    Line("processorType", OrNone(FieldOf("/proc/cpuinfo", "model name")));
    Line("systemMemorySize", OrNone(FieldOf("/proc/meminfo", "MemTotal")));
    Line("supportsAudio", "True");
    Line("supportsVibration", "False");
    Line("supportsGyroscope", "False");
    Line("supportsLocationService", "False");
}

// A scene may lack a camera or a light, so both pointers are tested wherever they are used; the
// frame and screen values come from the world and need neither.
void MyDebugInfo::QualitySetting(const qe::World& world) {
    const qe::Camera* camera = MainCamera(world);
    const qe::Light* light = qe::Light::First(world);
    Line("targetFrameRate", std::to_string(world.time.targetFrameRate));
    Line("fixedDeltaTime", qe::Format("{0}", qe::Time::kFixedDelta));
    Line("maximumDeltaTime", qe::Format("{0}", qe::Time::kMaxDelta));
    Line("antiAliasing", camera ? (camera->antiAliasing ? "FXAA" : "None") : kNone);
    Line("shadows", light ? Text(light->shadows) : kNone);
    Line("shadowDistance", light ? qe::Format("{0}", light->shadowDistance) : kNone);
    Line("shadowStrength", light ? qe::Format("{0}", light->shadowStrength) : kNone);
    Line("screenWidth", std::to_string(world.screenWidth));
    Line("screenHeight", std::to_string(world.screenHeight));
    Line("vSyncCount", kNone);
}

void MyDebugInfo::RenderSetting(const qe::World& world) {
    const qe::Camera* camera = MainCamera(world);
    const qe::Light* light = qe::Light::First(world);
    Line("ambientLight", light ? Text(light->ambient) : kNone);
    Line("sunColor", light ? Text(light->color) : kNone);
    Line("sunIntensity", light ? qe::Format("{0}", light->intensity) : kNone);
    if (light) {
        qe::Vec3 d = light->Direction();
        Line("sunDirection", qe::Format("({0}, {1}, {2})", d.x, d.y, d.z));
    } else {
        Line("sunDirection", kNone);
    }
    Line("fog", "False");
    Line("skybox", kNone);
    Line("cameraBackground", camera ? Text(camera->background) : kNone);
    Line("cameraFieldOfView", camera ? qe::Format("{0}", camera->fieldOfView) : kNone);
}
