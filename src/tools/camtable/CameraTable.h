#pragma once
// The puzzle scene run headless over every level: collection mode finds each level's camera position on a
// 9:20 screen (the stored position is where the camera ends there), and the check builds every level on
// 9:16 and 9:20 screens, flies the camera in and asks that the level built without an error and that every
// car stands inside the picture.
#include <functional>
#include <string>
#include <vector>

#include "game/level/CameraParamsSO.h"

class CameraTable {
public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight916 = 1280;
    static constexpr int kHeight920 = 1600;
    static constexpr const char* kScene = "Quillon/Scenes/MainScene.json";

    using Progress = std::function<void(int level, int from, int to)>;

    /// Camera positions for levels `from`..`to`; `failures` names each level whose search gave up.
    static CameraParamsSO Collect(int from, int to, std::vector<std::string>& failures,
                                  const Progress& progress = {});
    /// Replaces the camera table inside the puzzle scene file under `assetsDir`; false with `error` set.
    static bool WriteIntoScene(const std::string& assetsDir, const CameraParamsSO& table, std::string& error);

    struct Fault {
        int level;
        int height;  ///< screen height: 1280 for 9:16, 1600 for 9:20
        std::string what;
    };
    /// Builds levels `from`..`to` with the shipped camera table on screens `heights` pixels tall (720 wide);
    /// every fault found.
    static std::vector<Fault> Check(int from, int to, const std::vector<int>& heights,
                                    const Progress& progress = {});
};
