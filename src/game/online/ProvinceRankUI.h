#pragma once
// The province rank tab; its data is kept for the run.
#include <optional>

#include "game/online/BaseRankUI.h"

class ProvinceRankUI : public BaseRankUI {
public:
    static inline std::optional<RankData> sProvinceRankData;

    const RankData* GetCachedRankData() const override {
        return sProvinceRankData ? &*sProvinceRankData : nullptr;
    }
    void SetCachedRankData(const RankData& data) override { sProvinceRankData = data; }
    bool ForceRequest() const override;
    void SetForceRequest(bool force) override;
    /// The server's list; never answers while the exchange is off.
    void GetData(DataCallback callback) override;
};
