/*
 * Turns the task counters into JSON text and back, with both directions walking the same member
 * table.
 */
#include "game/data/TaskVO.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

struct Member {
    const char* name;
    int TaskVO::*field;
};

// The order here is the order in the JSON text; a new counter needs an entry or it is neither
// written nor read.
constexpr Member kMembers[] = {
    {"smallCar", &TaskVO::smallCar},
    {"midCar", &TaskVO::midCar},
    {"bigCar", &TaskVO::bigCar},
    {"onlineSeconds", &TaskVO::onlineSeconds},
};

}  // namespace

std::string TaskVO::ToJson() const {
    // ordered_json keeps insertion order, where plain json would sort the names.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const auto& m : kMembers) j[m.name] = this->*m.field;
    return j.dump();
}

bool TaskVO::FromJson(std::string_view text, TaskVO& out, std::string& error) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "不是 JSON 对象";
        return false;
    }
    TaskVO vo;
    for (const auto& m : kMembers) {
        auto it = j.find(m.name);
        if (it == j.end()) continue;
        // 3.0 is refused as a float, and 2147483648 as one past the int range.
        if (!it->is_number_integer() || *it < std::numeric_limits<int>::min() ||
            *it > std::numeric_limits<int>::max()) {
            error = std::string("成员 ") + m.name + " 不是 32 位整数";
            return false;
        }
        vo.*m.field = it->get<int>();
    }
    out = vo;
    return true;
}
