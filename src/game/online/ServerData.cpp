/*
 * Turns the player snapshot into JSON text and back. Writing lists the members one after another
 * into an ordered object. Reading parses the text, then runs one Reader check per member into a
 * fresh snapshot, and hands it over only when each check has passed. A new member has to be added
 * to both ToJson and FromJson, under the same name.
 */
#include "game/online/ServerData.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Typed access to one parsed object. Each reading method returns true and leaves `out` alone when
// the member is absent, and returns false with `error` set when it has the wrong type, so calls
// can be chained with &&.
struct Reader {
    const nlohmann::json& j;
    std::string& error;

    bool Int(const char* name, int& out) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        // The range is tested before get<int>, which converts unchecked: 3000000000 would wrap to
        // -1294967296. A value written as 3.0 is a float to the parser and is refused too.
        if (!it->is_number_integer() || *it < std::numeric_limits<int>::min() ||
            *it > std::numeric_limits<int>::max())
            return Fail(name, "不是 32 位整数");
        out = it->get<int>();
        return true;
    }
    bool Long(const char* name, int64_t& out) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        // The parser keeps non-negative integers as unsigned, so 9223372036854775808 still counts
        // as an integer and needs this extra test against INT64_MAX.
        if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > INT64_MAX))
            return Fail(name, "不是 64 位整数");
        out = it->get<int64_t>();
        return true;
    }
    bool List(const char* name, std::vector<int>& out) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        if (!it->is_array()) return Fail(name, "不是整数数组");
        // Collected aside and moved in at the end, so a bad element leaves `out` as it was. An
        // empty array gives an empty list.
        std::vector<int> values;
        for (const auto& v : *it) {
            if (!v.is_number_integer() || v < std::numeric_limits<int>::min() ||
                v > std::numeric_limits<int>::max())
                return Fail(name, "不是整数数组");
            values.push_back(v.get<int>());
        }
        out = std::move(values);
        return true;
    }
    bool Task(const char* name, TaskVO& out) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        std::string why;
        // TaskVO reads text, so the nested value is written out again for it; its own message
        // becomes the reason given.
        if (!TaskVO::FromJson(it->dump(), out, why)) return Fail(name, why);
        return true;
    }
    bool Dict(const char* name, std::map<std::string, int>& out) {
        auto it = j.find(name);
        if (it == j.end()) return true;
        if (!it->is_object()) return Fail(name, "不是对象");
        std::map<std::string, int> values;
        // Only the values are checked; keys are taken as they stand, whether or not they are
        // decimal ids.
        for (const auto& [key, v] : it->items()) {
            if (!v.is_number_integer() || v < std::numeric_limits<int>::min() ||
                v > std::numeric_limits<int>::max())
                return Fail(name, "的值不是整数");
            values[key] = v.get<int>();
        }
        out = std::move(values);
        return true;
    }
    // Returns false so that a check can report and leave in one statement.
    bool Fail(const char* name, const std::string& why) {
        error = std::string("成员 ") + name + " " + why;
        return false;
    }
};

}  // namespace

std::string ServerData::ToJson() const {
    // The ordered type keeps insertion order, so the order of these assignments is the order in
    // the text.
    Json j = Json::object();
    j["WatchAdSuccessCount"] = WatchAdSuccessCount;
    j["DailyVideoOrShareTimeMs"] = DailyVideoOrShareTimeMs;
    j["DailyVideoOrShareCount"] = DailyVideoOrShareCount;
    j["Coin"] = Coin;
    j["Level"] = Level;
    j["Sound"] = Sound;
    j["Vibrate"] = Vibrate;
    j["CarSkinLst"] = CarSkinLst;
    j["PersonSkinLst"] = PersonSkinLst;
    j["ParticleSkinLst"] = ParticleSkinLst;
    j["CarIndex"] = CarIndex;
    j["PersonIndex"] = PersonIndex;
    j["ParticleIndex"] = ParticleIndex;
    j["LastDailyTimeMs"] = LastDailyTimeMs;
    // Parsed back so the task nests as an object instead of a quoted string. This parse throws on
    // malformed text, so TaskVO::ToJson must give valid JSON.
    j["TaskVo"] = Json::parse(TaskVo.ToJson());
    j["TaskClaimStateLst"] = TaskClaimStateLst;
    j["CurGiftExp"] = CurGiftExp;
    j["GiftStateLst"] = GiftStateLst;
    j["BuildSceneId"] = BuildSceneId;
    j["BuildUsedValue"] = BuildUsedValue;
    j["BuildGuideValue"] = BuildGuideValue;
    Json dict = Json::object();
    // Ids come out in text order, as the map sorts them: "10" before "9".
    for (const auto& [id, state] : BuildStateDict) dict[id] = state;
    j["BuildStateDict"] = std::move(dict);
    return j.dump();
}

bool ServerData::FromJson(std::string_view text, ServerData& out, std::string& error) {
    // With exceptions turned off, bad text gives a discarded value. Valid JSON that is no object,
    // such as [1], is refused as well.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "不是 JSON 对象";
        return false;
    }
    // Starting from defaults means an absent member resets to its default in `out` instead of
    // keeping the caller's old value.
    ServerData d;
    Reader r{j, error};
    // && stops at the first failure, so `error` names the first bad member in this order.
    bool ok = r.Int("WatchAdSuccessCount", d.WatchAdSuccessCount) &&
              r.Long("DailyVideoOrShareTimeMs", d.DailyVideoOrShareTimeMs) &&
              r.Int("DailyVideoOrShareCount", d.DailyVideoOrShareCount) && r.Int("Coin", d.Coin) &&
              r.Int("Level", d.Level) && r.Int("Sound", d.Sound) && r.Int("Vibrate", d.Vibrate) &&
              r.List("CarSkinLst", d.CarSkinLst) && r.List("PersonSkinLst", d.PersonSkinLst) &&
              r.List("ParticleSkinLst", d.ParticleSkinLst) && r.Int("CarIndex", d.CarIndex) &&
              r.Int("PersonIndex", d.PersonIndex) && r.Int("ParticleIndex", d.ParticleIndex) &&
              r.Long("LastDailyTimeMs", d.LastDailyTimeMs) && r.Task("TaskVo", d.TaskVo) &&
              r.List("TaskClaimStateLst", d.TaskClaimStateLst) && r.Int("CurGiftExp", d.CurGiftExp) &&
              r.List("GiftStateLst", d.GiftStateLst) && r.Int("BuildSceneId", d.BuildSceneId) &&
              r.Int("BuildUsedValue", d.BuildUsedValue) && r.Int("BuildGuideValue", d.BuildGuideValue) &&
              r.Dict("BuildStateDict", d.BuildStateDict);
    if (!ok) return false;
    out = std::move(d);
    return true;
}
