#pragma once
// The world rank tab; its data is kept for the run.
#include <optional>

#include "game/online/BaseRankUI.h"

class WorldRankUI : public BaseRankUI {
public:
    static inline std::optional<RankData> sWorldRankData;

    const RankData* GetCachedRankData() const override { return sWorldRankData ? &*sWorldRankData : nullptr; }
    void SetCachedRankData(const RankData& data) override { sWorldRankData = data; }
    bool ForceRequest() const override;
    void SetForceRequest(bool force) override;
    /// The server's list; never answers while the exchange is off.
    void GetData(DataCallback callback) override;
};
