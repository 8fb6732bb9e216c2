#pragma once
// Camera position per level, kept for saving as two parallel lists.
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

class CameraParamsSO {
public:
    static constexpr const char* kMissingMessage = "===>当前关卡还未手机相机参数!";

    /// Position for `level`, wrapped above 500 like the level files; logs and throws when none is stored.
    qe::Vec3 Get(int level) const;
    /// Stores or replaces the position of `level`.
    void Set(int level, const qe::Vec3& pos);

    /// Refills the map from the lists pairwise, up to the shorter list.
    void OnAfterDeserialize();
    /// Rewrites both lists from the map.
    void OnBeforeSerialize();

    /// Reads the saved lists (`fileName` labels errors) and fills the map. Throws std::runtime_error.
    static CameraParamsSO FromJson(std::string_view text, const std::string& fileName);
    std::string ToJson();

    std::vector<int> _keys;
    std::vector<qe::Vec3> _values;
    std::unordered_map<int, qe::Vec3> _myDictionary;
};
