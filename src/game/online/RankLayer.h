#pragma once
// The leaderboard layer: four tabs (daily, world, province, friends) and the stack of recycled rows the
// rank lists share. It pauses the level while open.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/hud/HomePanel.h"

class RankItemUI;

class RankLayer : public qe::Component {
public:
    static constexpr const char* kKey = "rk_RankLayer";
    static constexpr float kItemHeight = 90;
    static constexpr int kCountPerPage = 7;
    static constexpr int kMaxCountInSV = 11;
    static constexpr int kTabCount = 4;

    /// The next opening of that tab must ask for fresh data.
    static inline bool sForceReqDailyRankData = false;
    static inline bool sForeceReqWorldRankData = false;
    static inline bool sForeceReqProvinceRankData = false;

    qe::Ref<qe::Object> m_tCachedItemParent;
    qe::Ref<qe::Object> m_pfItem;
    /// The four tab pages and their toggles, in tab order.
    std::vector<qe::Ref<qe::Object>> m_objRanks;
    std::vector<qe::Ref<qe::Toggle>> m_tgs;
    qe::Ref<qe::Text> m_lbTabProvince;
    qe::Ref<qe::Button> m_btnClose;

    /// A level was won: every rank tab asks again when next opened.
    static void NeedRefresh();

    int TabIndex() const { return m_TabIndex; }
    void OnTab_DailySelected() { SelectTab(0); }
    void OnTab_WorldSelected() { SelectTab(1); }
    void OnTab_ProvinceSelected() { SelectTab(2); }
    void OnTab_FriendSelected() { SelectTab(3); }
    void Btn_Close();

    void PutToCache(RankItemUI* row);
    /// A recycled row, or a new one from the template, active under `parent`.
    RankItemUI* GetRankItemUIFromCache(qe::Object* parent);
    size_t CachedRowCount() const { return m_cachedRankItemUIs.size(); }

    void OnCreate() override;
    void OnStart() override;

private:
    void SelectTab(int index);
    void ShowOnly(int index);

    std::vector<qe::Ref<RankItemUI>> m_cachedRankItemUIs;
    int m_TabIndex = 0;
    HomePanel::PauseHold pause_;
};
