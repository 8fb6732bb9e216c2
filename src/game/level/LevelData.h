/*
 * Plain value record that LevelDataSO fills from JSON and writes back, and that the board and the
 * scene builder read; a new member must be added to both directions there, while the defaulted
 * comparison picks it up by itself.
 */
#pragma once
// Every field of one level file, in the order the file lists them (level coordinates, one unit per cell).
#include <vector>

#include "engine/core/Math.h"

struct LevelData {
    int level = 0;
    int time = 0;
    int walk = 0;
    qe::Vec2 scale{0, 0};
    std::vector<qe::Vec3> horWallList;
    std::vector<qe::Vec3> verWallList;
    std::vector<qe::Vec3> carSmallRightList;
    std::vector<qe::Vec3> carSmallDownList;
    std::vector<qe::Vec3> carMidRightList;
    std::vector<qe::Vec3> carMidDownList;
    std::vector<qe::Vec3> carBigRightList;
    std::vector<qe::Vec3> carBigDownList;
    std::vector<qe::Vec3> obstacleOneOneList;
    std::vector<qe::Vec3> horRoadList;
    std::vector<qe::Vec3> verRoadList;
    std::vector<qe::Vec3> LeftDownRoadList;
    qe::Vec3 RightTopRoad{0, 0, 0};
    qe::Vec3 RightDownRoad{0, 0, 0};
    qe::Vec3 RightPolePos{0, 0, 0};
    qe::Vec3 LeftPolePos{0, 0, 0};
    std::vector<qe::Vec3> HorHourseList;
    std::vector<qe::Vec3> VerHourseList;
    std::vector<qe::Vec3> IceManList;
    std::vector<qe::Vec3> TreeList;
    // x and z are the lot's first and last columns, w and y its first and last rows, both ends
    // included: x 0 and z 9 mean ten columns and a right edge at 10.
    qe::Vec4 inLayout{0, 0, 0, 0};
    qe::Vec4 outLayout{0, 0, 0, 0};
    qe::Vec2 centerLayout{0, 0};
    std::vector<qe::Vec3> carSpaceUpList;
    std::vector<qe::Vec3> carSpaceDownList;
    std::vector<std::vector<qe::Vec3>> humanList;
    int allCarNums = 0;

    bool operator==(const LevelData&) const = default;
};
