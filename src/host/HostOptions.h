#pragma once
// Command-line switches of the desktop host.
#include <string>
#include <vector>

struct HostOptions {
    /// Answer of "isLogDebug": diagnostics logging.
    bool logDebug = false;
    /// Answer of "isUiDebug": debug controls.
    bool uiDebug = false;
    /// Rewarded videos finish at once instead of after their countdown.
    bool quickVideo = false;
    /// Frames to run without a window.
    int frames = 600;
    /// Folder of the player's preference store; empty for the default one.
    std::string dataDir;

    /// Reads the switches; false with `error` saying which argument is wrong.
    static bool Parse(const std::vector<std::string>& args, HostOptions* out, std::string* error);
    static const char* Usage();
};
