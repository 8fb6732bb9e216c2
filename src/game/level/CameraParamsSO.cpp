#include "game/level/CameraParamsSO.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using nlohmann::json;

namespace {
constexpr int kMaxLevel = 500;

// Same cycle as the level files: 501 plays file 2, file 1 (the tutorial) never comes back.
int WrapLevel(int level) {
    if (level <= kMaxLevel) return level;
    int r = (level - kMaxLevel) % (kMaxLevel - 1);
    return r == 0 ? kMaxLevel : r + 1;
}
}  // namespace

qe::Vec3 CameraParamsSO::Get(int level) const {
    auto it = _myDictionary.find(WrapLevel(level));
    if (it == _myDictionary.end()) {
        qe::Log::Error(kMissingMessage);
        throw std::runtime_error(kMissingMessage);
    }
    return it->second;
}

void CameraParamsSO::Set(int level, const qe::Vec3& pos) {
    _myDictionary[level] = pos;
}

void CameraParamsSO::OnAfterDeserialize() {
    _myDictionary.clear();
    size_t n = std::min(_keys.size(), _values.size());
    for (size_t i = 0; i < n; ++i) _myDictionary[_keys[i]] = _values[i];
}

void CameraParamsSO::OnBeforeSerialize() {
    _keys.clear();
    _values.clear();
    // Sorted so a saved table diffs cleanly.
    std::map<int, qe::Vec3> sorted(_myDictionary.begin(), _myDictionary.end());
    for (const auto& [k, v] : sorted) {
        _keys.push_back(k);
        _values.push_back(v);
    }
}

CameraParamsSO CameraParamsSO::FromJson(std::string_view text, const std::string& fileName) {
    auto fail = [&](const std::string& what) { throw std::runtime_error(fileName + ": " + what); };
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) fail("not a JSON object");
    auto keys = root.find("_keys");
    if (keys == root.end()) fail("member \"_keys\" is missing");
    if (!keys->is_array()) fail("member \"_keys\" must be a list of integers");
    auto values = root.find("_values");
    if (values == root.end()) fail("member \"_values\" is missing");
    if (!values->is_array()) fail("member \"_values\" must be a list of points");
    CameraParamsSO c;
    for (size_t i = 0; i < keys->size(); ++i) {
        if (!(*keys)[i].is_number_integer())
            fail("member \"_keys[" + std::to_string(i) + "]\" must be an integer");
        c._keys.push_back((*keys)[i].get<int>());
    }
    for (size_t i = 0; i < values->size(); ++i) {
        const json& p = (*values)[i];
        std::string path = "_values[" + std::to_string(i) + "]";
        qe::Vec3 v{0, 0, 0};
        const char* names[3] = {"x", "y", "z"};
        for (int k = 0; k < 3; ++k) {
            if (!p.is_object()) fail("member \"" + path + "\" must be an object with x, y and z");
            auto m = p.find(names[k]);
            if (m == p.end()) fail("member \"" + path + "." + names[k] + "\" is missing");
            if (!m->is_number()) fail("member \"" + path + "." + names[k] + "\" must be a number");
            v[k] = m->get<float>();
        }
        c._values.push_back(v);
    }
    c.OnAfterDeserialize();
    return c;
}

std::string CameraParamsSO::ToJson() {
    OnBeforeSerialize();
    json keys = _keys;
    json values = json::array();
    for (const auto& v : _values) values.push_back({{"x", v.x}, {"y", v.y}, {"z", v.z}});
    json o;
    o["_keys"] = keys;
    o["_values"] = values;
    return o.dump();
}
