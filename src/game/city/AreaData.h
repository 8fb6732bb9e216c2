#pragma once
// The centre of one area of a city, where the camera flies when the area is completed.

struct AreaData {
    AreaData() = default;
    AreaData(int cityId, int areaId, float centerPosX, float centerPosY)
        : cityId(cityId), areaId(areaId), centerPosX(centerPosX), centerPosY(centerPosY) {}

    int cityId = 0;
    int areaId = 0;
    float centerPosX = 0;
    float centerPosY = 0;
};
