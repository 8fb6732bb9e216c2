#pragma once
// One building of the city catalogue; made by the catalogue reader and never changed afterwards.
#include <array>
#include <string>
#include <vector>

struct BuildData {
    int belong = 0;
    int areaId = 0;
    int id = 0;
    /// cost[s] is the price of going from state s to s + 1.
    std::array<int, 3> cost{};
    /// The building is available once the current level number is greater than this.
    int needLevel = 0;
    /// Buildings that must be complete first; 0 is always satisfied.
    std::vector<int> needUnlockIds;
    std::string buildName;
    /// Position in the city's placement plane (x and z).
    float buildPosX = 0;
    float buildPosY = 0;
    /// Model family: stage models "PackBuild{buildType}_{1..3}".
    int buildType = 0;
    /// Footprint type 1..4: lock floor, upgrade-sign offset and balloon effect.
    int buildLockType = 0;
    int buildDownLockType = 0;
};
