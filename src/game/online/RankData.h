#pragma once
// A leaderboard as a server answers it: the player's own entry and the list in rank order.
#include <string>
#include <string_view>
#include <vector>

#include "game/online/RankItemData.h"

struct RankData {
    RankItemData myRankItemData;
    /// Row i shows entry i.
    std::vector<RankItemData> rankList;

    /// {"myRankItemData":{...},"rankList":[{...}]} with the entries' field names as members.
    std::string ToJson() const;
    /// False with `error` set when `text` is not such an object.
    static bool FromJson(std::string_view text, RankData& out, std::string& error);
};
