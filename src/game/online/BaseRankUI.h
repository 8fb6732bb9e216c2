#pragma once
// One rank-list tab of the leaderboard layer: asks its data source, caches the answer for the run and shows
// it in a scroll view that keeps at most RankLayer::kMaxCountInSV rows alive, recycling them as it scrolls.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/online/RankData.h"
#include "game/online/RankState.h"

class RankItemUI;
class RankLayer;

class BaseRankUI : public qe::Component {
public:
    using DataCallback = std::function<void(bool, RankData)>;

    /// Data younger than this (ms) is shown from the cache.
    static constexpr int64_t kFreshMs = 180001;

    qe::Ref<qe::Object> m_ObjNoData, m_ObjLoading, m_ObjLoadSuccess, m_ObjLoadFailed;
    qe::Ref<qe::RectTransform> m_rtScrollViewContent;
    qe::Ref<qe::ScrollView> m_ScrollView;
    qe::Ref<qe::Button> m_btnRetry;
    qe::Ref<qe::Object> m_ObjMe;
    qe::Ref<qe::Text> m_lbMyRank, m_lbMyName, m_lbMyScore;
    qe::Ref<qe::Image> m_imgMyAvatar;

    qe::Vec2 lastPosition{0, 0};

    /// The first rank shown so that the player's own row sits near the top.
    static int CalBeginRank(int myRank, int count);

    virtual RankData CreateFakeData();
    virtual const RankData* GetCachedRankData() const = 0;
    virtual void SetCachedRankData(const RankData& data) = 0;
    virtual bool ForceRequest() const = 0;
    virtual void SetForceRequest(bool force) = 0;
    virtual void EndUpdateRankUI() {}
    virtual void GetData(DataCallback callback) = 0;

    void CB_ScrollViewValueChanged();
    void Btn_Retry();

    RankState GetRankState() const { return m_RankState; }
    bool Requesting() const { return m_requesting; }
    const std::vector<qe::Ref<RankItemUI>>& UsedRows() const { return m_usedRankItemUIs; }

    void OnCreate() override;
    void OnEnable() override;

protected:
    void Request();
    void ShowData();

private:
    void SetState(RankState state);
    void RecycleAll();
    RankItemUI* AddRow(const RankData& data, int index, int myRank, float y, bool front);
    /// y of a row's top edge in the content's parent.
    float YInParent(const RankItemUI& row) const;

    bool m_requesting = false;
    RankState m_RankState = RankState::Loading;
    std::vector<qe::Ref<RankItemUI>> m_usedRankItemUIs;
    qe::Ref<RankLayer> _rankLayer;
};
