#pragma once
// Settings the game server may hand out; the persistent object keeps one.
#include <string>
#include <vector>

struct OnlineConfig {
    std::string gameName = "wx_Vostrel";
    std::string ignoreVersion;
    std::vector<int> shareConfig;

    static OnlineConfig Default() { return {}; }
    /// The share setting for the given use; 1 past either end of the list.
    int GetValue(int usedCount) const {
        if (usedCount < 0 || usedCount >= int(shareConfig.size())) return 1;
        return shareConfig[usedCount];
    }
};
