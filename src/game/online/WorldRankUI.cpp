/*
 * Keeps the world tab's refresh flag in a RankLayer static, which outlives the tab, and fetches
 * through MyHttp.
 */
#include "game/online/WorldRankUI.h"

#include "game/online/MyHttp.h"
#include "game/online/RankLayer.h"

bool WorldRankUI::ForceRequest() const {
    return RankLayer::sForeceReqWorldRankData;
}

void WorldRankUI::SetForceRequest(bool force) {
    RankLayer::sForeceReqWorldRankData = force;
}

void WorldRankUI::GetData(DataCallback callback) {
    if (MyHttp::Instance) MyHttp::Instance->GetWorldRankData(std::move(callback));
}
