/*
 * Ties the province tab to RankLayer's static force flag and to MyHttp; without a MyHttp instance
 * the callback never runs.
 */
#include "game/online/ProvinceRankUI.h"

#include "game/online/MyHttp.h"
#include "game/online/RankLayer.h"

bool ProvinceRankUI::ForceRequest() const {
    return RankLayer::sForeceReqProvinceRankData;
}

void ProvinceRankUI::SetForceRequest(bool force) {
    RankLayer::sForeceReqProvinceRankData = force;
}

void ProvinceRankUI::GetData(DataCallback callback) {
    if (MyHttp::Instance) MyHttp::Instance->GetProvinceRankData(std::move(callback));
}
