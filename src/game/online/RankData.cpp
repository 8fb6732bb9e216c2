/*
 * Converts a leaderboard to JSON and back with the same member names both ways. Reading is lenient
 * about missing members but strict about types, and one bad entry rejects the whole board.
 */
#include "game/online/RankData.h"

#include <nlohmann/json.hpp>

namespace {

nlohmann::ordered_json ItemJson(const RankItemData& d) {
    return {{"avatarUrl", d.avatarUrl}, {"name", d.name}, {"rank", d.rank}, {"score", d.score}};
}

// A missing member keeps its default, so {"name":"A"} reads with rank 0 and score 0, while
// "rank":"1" or 1.5 is refused. On failure out may be partly filled, so callers pass a scratch
// item.
bool ReadItem(const nlohmann::json& j, RankItemData& out) {
    if (!j.is_object()) return false;
    auto str = [&j](const char* name, std::string& dst) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        if (!it->is_string()) return false;
        dst = it->get<std::string>();
        return true;
    };
    auto num = [&j](const char* name, int& dst) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        if (!it->is_number_integer()) return false;
        dst = it->get<int>();
        return true;
    };
    return str("avatarUrl", out.avatarUrl) && str("name", out.name) && num("rank", out.rank) &&
           num("score", out.score);
}

}  // namespace

std::string RankData::ToJson() const {
    // Made an array explicitly so that an empty board is written as [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& item : rankList) list.push_back(ItemJson(item));
    return nlohmann::ordered_json{{"myRankItemData", ItemJson(myRankItemData)}, {"rankList", list}}.dump();
}

bool RankData::FromJson(std::string_view text, RankData& out, std::string& error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "不是 JSON 对象";
        return false;
    }
    // Filled locally and moved out only at the end, so a failed read leaves the caller's out
    // untouched.
    RankData d;
    if (auto it = j.find("myRankItemData"); it != j.end() && !ReadItem(*it, d.myRankItemData)) {
        error = "myRankItemData 不是排名条目";
        return false;
    }
    if (auto it = j.find("rankList"); it != j.end()) {
        if (!it->is_array()) {
            error = "rankList 不是数组";
            return false;
        }
        for (const auto& e : *it) {
            RankItemData item;
            if (!ReadItem(e, item)) {
                error = "rankList 有不是排名条目的元素";
                return false;
            }
            d.rankList.push_back(std::move(item));
        }
    }
    out = std::move(d);
    return true;
}
