#pragma once
// The daily rank tab; its data is kept for the run.
#include <optional>

#include "game/online/BaseRankUI.h"

class DailyRankUI : public BaseRankUI {
public:
    static inline std::optional<RankData> sDailyRankData;

    const RankData* GetCachedRankData() const override { return sDailyRankData ? &*sDailyRankData : nullptr; }
    void SetCachedRankData(const RankData& data) override { sDailyRankData = data; }
    bool ForceRequest() const override;
    void SetForceRequest(bool force) override;
    /// The server's list; never answers while the exchange is off.
    void GetData(DataCallback callback) override;
};
