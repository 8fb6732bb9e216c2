#pragma once
// Command-line switches of the desktop host.
#include <cstdint>
#include <string>
#include <vector>

#include "bot/AutoplayReport.h"

struct HostOptions {
    /// Answer of "isLogDebug": diagnostics logging.
    bool logDebug = false;
    /// Answer of "isUiDebug": debug controls.
    bool uiDebug = false;
    /// Rewarded videos finish at once instead of after their countdown.
    bool quickVideo = false;
    /// Frames to run without a window; with one, the window closes after them when given.
    int frames = 600;
    /// Folder of the player's preference store; empty for the default one.
    std::string dataDir;
    /// Folder of the game's content; empty for the built-in assets/.
    std::string assetsDir;
    bool framesGiven = false;
    /// PNG of the last frame, drawn offscreen.
    std::string screenshot;
    /// No window even where a display is reachable.
    bool headless = false;
    /// The front end's showcase scene instead of the game.
    bool showcase = false;
    /// Presses the puzzle screen's city button as soon as it is up (for pictures of the city).
    bool openCity = false;
    /// With openCity: once the city is up, its camera looks at (x, z) from this distance (pictures).
    bool cityView = false;
    float cityViewX = 0, cityViewZ = 0, cityViewDistance = 40;
    /// The game's screen in pixels.
    int width = 720;
    int height = 1280;
    /// The bot plays these levels headless instead of a player.
    bool autoplay = false;
    LevelRange autoplayLevels;
    /// Development only: the game server's base URL; empty keeps the exchange off.
    std::string serverUrl;
    /// The only certificate authority trusted for it; empty for the system's.
    std::string serverCa;
    /// Times the bot plays through its levels.
    int loops = 1;
    /// Car palette to store before the game starts (DataMgr::kPaletteNormal or kPaletteColorBlind); -1
    /// keeps the stored one.
    int palette = -1;
    /// Drawing quality: false draws the 3D pass at half size with a small shadow map (slow machines).
    bool highQuality = true;
    /// The bot plays random swipes instead of the recorded wins, with the traffic watched.
    bool randomPlay = false;
    uint32_t seed = 1;
    int randomSwipes = 30;
    /// Every level run is recorded into this folder, one replay file a run.
    std::string recordDir;
    /// A recorded run to play back instead of a player.
    std::string replayFile;

    /// Reads the switches; false with `error` saying which argument is wrong.
    static bool Parse(const std::vector<std::string>& args, HostOptions* out, std::string* error);
    static const char* Usage();
};
