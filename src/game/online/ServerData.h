#pragma once
// The player-data snapshot exchanged with the game server; the data manager builds and applies it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/TaskVO.h"

struct ServerData {
    int WatchAdSuccessCount = 0;
    int64_t DailyVideoOrShareTimeMs = 0;
    int DailyVideoOrShareCount = 0;
    int Coin = 0;
    int Level = 0;
    int Sound = 0;
    int Vibrate = 0;
    std::vector<int> CarSkinLst;
    std::vector<int> PersonSkinLst;
    std::vector<int> ParticleSkinLst;
    int CarIndex = 0;
    int PersonIndex = 0;
    int ParticleIndex = 0;
    int64_t LastDailyTimeMs = 0;
    TaskVO TaskVo;
    std::vector<int> TaskClaimStateLst;
    int CurGiftExp = 0;
    std::vector<int> GiftStateLst;
    /// 0: the snapshot carries no city.
    int BuildSceneId = 0;
    /// 2 true, 1 false, 0 not carried.
    int BuildUsedValue = 0;
    int BuildGuideValue = 0;
    /// Building id (decimal text) to state.
    std::map<std::string, int> BuildStateDict;

    /// One JSON object, members in field order.
    std::string ToJson() const;
    /// False with `error` naming the member when `text` is not such an object or a member has the wrong
    /// type; absent members keep their defaults.
    static bool FromJson(std::string_view text, ServerData& out, std::string& error);

    bool operator==(const ServerData&) const = default;
};
