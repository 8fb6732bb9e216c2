/*
 * Ties the daily tab to RankLayer's static force flag and to MyHttp; without a MyHttp instance the
 * callback never runs.
 */
#include "game/online/DailyRankUI.h"

#include "game/online/MyHttp.h"
#include "game/online/RankLayer.h"

bool DailyRankUI::ForceRequest() const {
    return RankLayer::sForceReqDailyRankData;
}

void DailyRankUI::SetForceRequest(bool force) {
    RankLayer::sForceReqDailyRankData = force;
}

void DailyRankUI::GetData(DataCallback callback) {
    if (MyHttp::Instance) MyHttp::Instance->GetDailyRankData(std::move(callback));
}
