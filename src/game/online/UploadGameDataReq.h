/*
 * Plain upload record; numbers start at 0, texts empty.
 */
#pragma once
#include <string>

struct UploadGameDataReq {
    int dataVersion = 0;
    std::string gameData;
    std::string openid;
    int score = 0;
    int extraCode = 0;
};
