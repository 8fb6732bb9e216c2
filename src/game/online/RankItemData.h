#pragma once
// One row of a leaderboard.
#include <string>

struct RankItemData {
    /// Empty for the default avatar.
    std::string avatarUrl;
    std::string name;
    /// 1-based; negative when unranked.
    int rank = 0;
    int score = 0;

    RankItemData() = default;
    RankItemData(std::string avatarUrl, std::string name, int rank, int score)
        : avatarUrl(std::move(avatarUrl)), name(std::move(name)), rank(rank), score(score) {}

    bool operator==(const RankItemData&) const = default;
};
