/*
 * Loads a rank list and shows it through a small moving window of pooled rows. Enabling the tab
 * either shows cached data that is still fresh or requests new data, whose answer is cached,
 * stamped and then shown. Showing rebuilds the window around the player's rank; scrolling adds
 * rows at one end and returns them to the layer's pool at the other. The used rows stay in list
 * order and lastPosition holds the last content position handled, and the scroll code relies on
 * both.
 */
#include "game/online/BaseRankUI.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "game/data/TempLocalData.h"
#include "game/online/RankItemUI.h"
#include "game/online/RankLayer.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/MyTimeUtils.h"
#include "game/ui/UIExtend.h"

// Starts three ranks above the player, but near the end steps back so that seven rows fit. Of 30
// entries, rank 10 starts at 7 and rank 28 at 24, showing 24 to 30. In a list of 5, rank 5 would
// give -1, which is raised to 1.
int BaseRankUI::CalBeginRank(int myRank, int count) {
    int begin = 1;
    if (myRank >= 4) begin = myRank > count - 4 ? count - 6 : myRank - 3;
    return std::max(begin, 1);
}

RankData BaseRankUI::CreateFakeData() {
    RankData data;
    // Thirty made-up entries with scores from 990 down to 700; the player is entry 10, with 900.
    for (int i = 1; i <= 30; ++i)
        data.rankList.emplace_back("", "玩家" + std::to_string(i), i, 1000 - i * 10);
    data.myRankItemData = data.rankList[9];
    return data;
}

void BaseRankUI::OnCreate() {
    qe::Ref<BaseRankUI> self(this);
    UIExtend::Excute(m_btnRetry.Get(), [self] {
        if (self) self->Btn_Retry();
    });
    if (m_ScrollView) {
        m_ScrollView->onValueChanged.AddListener([self](qe::Vec2) {
            if (self) self->CB_ScrollViewValueChanged();
        });
    }
}

void BaseRankUI::OnEnable() {
    if (m_ObjNoData) m_ObjNoData->SetActive(false);
    if (m_ObjMe) m_ObjMe->SetActive(false);
    _rankLayer = GetObject().GetComponentInParent<RankLayer>();
    // The limit is exclusive: an age of 180000 ms still counts as fresh, 180001 does not. A forced
    // request skips the cache whatever its age.
    int64_t age = MyTimeUtils::Now() - TempLocalData::LastReceiveDailyRankTimeMs();
    // A stamp from the future (a clock set back) is stale.
    if (!ForceRequest() && GetCachedRankData() && age >= 0 && age < kFreshMs)
        ShowData();
    else
        Request();
}

void BaseRankUI::SetState(RankState state) {
    m_RankState = state;
    if (m_ObjLoading) m_ObjLoading->SetActive(state == RankState::Loading);
    if (m_ObjLoadSuccess) m_ObjLoadSuccess->SetActive(state == RankState::LoadSuccess);
    if (m_ObjLoadFailed) m_ObjLoadFailed->SetActive(state == RankState::LoadFailed);
}

void BaseRankUI::Request() {
    // One request at a time: re-enabling the tab or tapping retry while waiting does not send
    // another. The flag is set before GetData, so an answer given immediately can clear it.
    if (m_requesting) return;
    m_requesting = true;
    SetState(RankState::Loading);
    qe::Ref<BaseRankUI> self(this);
    GetData([self](bool ok, RankData data) {
        if (!self) return;
        BaseRankUI* tab = self.Get();
        tab->m_requesting = false;
        if (!ok) {
            if (tab->m_ObjMe) tab->m_ObjMe->SetActive(false);
            tab->SetState(RankState::LoadFailed);
            return;
        }
        // Cached before showing, because ShowData reads the cache and does nothing while the tab
        // is inactive; the data is then ready for the next time it is enabled.
        tab->SetCachedRankData(data);
        TempLocalData::SetLastReceiveDailyRankTimeMs(MyTimeUtils::Now());
        tab->SetForceRequest(false);
        tab->ShowData();
    });
}

void BaseRankUI::Btn_Retry() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    Request();
}

void BaseRankUI::RecycleAll() {
    for (auto& row : m_usedRankItemUIs)
        if (row && _rankLayer) _rankLayer->PutToCache(row.Get());
    m_usedRankItemUIs.clear();
}

RankItemUI* BaseRankUI::AddRow(const RankData& data, int index, int myRank, float y, bool front) {
    if (!_rankLayer || !m_rtScrollViewContent) return nullptr;
    RankItemUI* row = _rankLayer->GetRankItemUIFromCache(&m_rtScrollViewContent->GetObject());
    if (!row) return nullptr;
    if (row->RT()) row->RT()->SetAnchoredPosition({0, y});
    row->SetData(data.rankList[size_t(index)], index, myRank);
    // Rows added at the front go in at the beginning, so the first and last used rows are always
    // the window's two ends.
    if (front)
        m_usedRankItemUIs.insert(m_usedRankItemUIs.begin(), qe::Ref<RankItemUI>(row));
    else
        m_usedRankItemUIs.emplace_back(row);
    return row;
}

void BaseRankUI::ShowData() {
    const RankData* data = GetCachedRankData();
    if (!data || !GetObject().ActiveInHierarchy()) return;
    SetState(RankState::LoadSuccess);
    const int count = int(data->rankList.size());
    const float h = RankLayer::kItemHeight;
    if (m_rtScrollViewContent) {
        // The content is as tall as the full list, though only some rows exist, so the scroll
        // range is right from the start.
        m_rtScrollViewContent->SetSizeDelta({m_rtScrollViewContent->SizeDelta().x, float(count) * h});
        m_rtScrollViewContent->SetAnchoredPosition({0, 0});
    }
    lastPosition = {0, 0};
    RecycleAll();
    if (count == 0) {
        if (m_ObjNoData) m_ObjNoData->SetActive(true);
        return;
    }
    const int myRank = data->myRankItemData.rank;
    // A negative rank gives no row to centre on, so the list opens at its top.
    if (myRank < 0) {
        for (int i = 0; i < std::min(count, RankLayer::kMaxCountInSV); ++i)
            AddRow(*data, i, myRank, -h * float(i), false);
    } else {
        int begin = CalBeginRank(myRank, count);
        for (int rank = begin; rank < begin + RankLayer::kMaxCountInSV && rank <= count; ++rank)
            AddRow(*data, rank - 1, myRank, -h * float(rank - 1), false);
        // Set before the content moves, so that the scroll report caused by this placement sees no
        // change. For rank 10 of 30 the window begins at 7 and the content moves up by six row
        // heights.
        lastPosition = {0, h * float(begin - 1)};
        if (m_rtScrollViewContent) m_rtScrollViewContent->SetAnchoredPosition(lastPosition);
    }
    EndUpdateRankUI();
}

float BaseRankUI::YInParent(const RankItemUI& row) const {
    float content = m_rtScrollViewContent ? m_rtScrollViewContent->AnchoredPosition().y : 0;
    // Rows lie at negative y and scrolling down raises the content, so the sum is above zero once
    // a row's top has passed the start. Row index 2 with the content at 3h gives h: exactly one
    // row out of view.
    return content + (row.RT() ? row.RT()->AnchoredPosition().y : 0);
}

void BaseRankUI::CB_ScrollViewValueChanged() {
    const RankData* data = GetCachedRankData();
    if (!data || data->rankList.size() <= 6 || !m_rtScrollViewContent) return;
    const int count = int(data->rankList.size());
    const int myRank = data->myRankItemData.rank;
    const float h = RankLayer::kItemHeight;
    qe::Vec2 p = m_rtScrollViewContent->AnchoredPosition();
    // Our own placement of the content reports too; it moved nothing.
    if (p.y == lastPosition.y) return;
    auto first = [this] { return m_usedRankItemUIs.front().Get(); };
    auto last = [this] { return m_usedRankItemUIs.back().Get(); };
    // Called after a row is added at one end, to drop one from the other, and only when the window
    // exceeds its limit.
    auto trim = [this](bool dropFirst) {
        if (int(m_usedRankItemUIs.size()) <= RankLayer::kMaxCountInSV) return;
        auto it = dropFirst ? m_usedRankItemUIs.begin() : m_usedRankItemUIs.end() - 1;
        if (*it && _rankLayer) _rankLayer->PutToCache(it->Get());
        m_usedRankItemUIs.erase(it);
    };
    // A fast scroll moves many rows at once: keep filling until the view is covered, at most one pass per
    // entry.
    for (int guard = 0; guard < count && !m_usedRankItemUIs.empty() && first() && last(); ++guard) {
        if (p.y > lastPosition.y) {
            // Scrolling down: a row is added below only when the first row is a full height above
            // the start and entries remain.
            if (YInParent(*first()) < h || last()->Index() >= count - 1) break;
            float y = last()->RT() ? last()->RT()->AnchoredPosition().y - h : 0;
            if (!AddRow(*data, last()->Index() + 1, myRank, y, false)) break;
            trim(true);
        } else {
            // Scrolling up mirrors this: a row is added above only when the last row has sunk to
            // the window's final slot or lower. With seven rows that slot is at -6h.
            float bottom = -h * float(m_usedRankItemUIs.size() - 1);
            if (YInParent(*last()) > bottom || first()->Index() <= 0) break;
            float y = first()->RT() ? first()->RT()->AnchoredPosition().y + h : 0;
            // No row from the pool ends the filling, as the window's ends would not move any
            // further.
            if (!AddRow(*data, first()->Index() - 1, myRank, y, true)) break;
            trim(false);
        }
    }
    lastPosition = p;
}
