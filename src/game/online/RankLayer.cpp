/*
 * Switches the leaderboard between its tab pages and lends out list rows from a stack. Toggle
 * listeners and the OnTab methods both lead to SelectTab, which records the index and has ShowOnly
 * swap the pages. Rows come back through PutToCache and go out again through
 * GetRankItemUIFromCache, which builds a new one only when the stack has no live row left.
 */
#include "game/online/RankLayer.h"

#include "engine/core/World.h"
#include "game/online/RankItemUI.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/App.h"
#include "game/ui/UIExtend.h"
#include "game/ui/UIMgr.h"

void RankLayer::NeedRefresh() {
    sForceReqDailyRankData = true;
    sForeceReqWorldRankData = true;
    sForeceReqProvinceRankData = true;
}

void RankLayer::OnCreate() {
    // Taken at once so a dialog that opened this layer can hand its pause over without a gap.
    pause_ = HomePanel::HoldPause();
    qe::Ref<RankLayer> self(this);
    for (int i = 0; i < int(m_tgs.size()); ++i) {
        if (!m_tgs[size_t(i)]) continue;
        // Only a change to on selects a tab; the off report of the toggle left behind is dropped.
        m_tgs[size_t(i)]->onValueChanged.AddListener([self, i](bool on) {
            if (self && on) self->SelectTab(i);
        });
    }
    UIExtend::Excute(m_btnClose.Get(), [self] {
        if (self) self->Btn_Close();
    });
}

void RankLayer::OnStart() {
    // Calls ShowOnly directly, since SelectTab(0) would return early with the index already 0.
    m_TabIndex = 0;
    ShowOnly(0);
}

void RankLayer::SelectTab(int index) {
    if (index == m_TabIndex) return;
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    m_TabIndex = index;
    ShowOnly(index);
}

void RankLayer::ShowOnly(int index) {
    // Hide first, so the page that shows finds its rows back in the stack.
    for (size_t i = 0; i < m_objRanks.size(); ++i)
        if (int(i) != index && m_objRanks[i]) m_objRanks[i]->SetActive(false);
    // The cast turns a negative index into a huge one, so this one test covers both ends of the
    // range.
    if (size_t(index) < m_objRanks.size() && m_objRanks[size_t(index)])
        m_objRanks[size_t(index)]->SetActive(true);
    // Brings the toggle in line when code chose the tab; setting it silently keeps the listener
    // from calling SelectTab again.
    if (size_t(index) < m_tgs.size() && m_tgs[size_t(index)] && !m_tgs[size_t(index)]->IsOn())
        m_tgs[size_t(index)]->SetIsOnWithoutNotify(true);
}

void RankLayer::Btn_Close() {
    pause_.Release();
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    if (UIMgr* ui = App::GetUIMgr()) ui->HomeIsOpenAndNoVisible(false);
    GetWorld().Destroy(&GetObject());
}

void RankLayer::PutToCache(RankItemUI* row) {
    if (!row) return;
    qe::Object& o = row->GetObject();
    o.SetParent(m_tCachedItemParent.Get(), false);
    o.SetActive(false);
    // Give a row back once per loan: a second entry would hand the same row to two lists.
    m_cachedRankItemUIs.emplace_back(row);
}

RankItemUI* RankLayer::GetRankItemUIFromCache(qe::Object* parent) {
    while (!m_cachedRankItemUIs.empty()) {
        // A row destroyed while it lay in the stack reads as null here and is dropped.
        qe::Ref<RankItemUI> row = m_cachedRankItemUIs.back();
        m_cachedRankItemUIs.pop_back();
        if (!row) continue;
        row->GetObject().SetActive(true);
        row->GetObject().SetParent(parent, false);
        return row.Get();
    }
    // Without a template the caller gets null and must check for it.
    if (!m_pfItem) return nullptr;
    qe::Object* o = GetWorld().Instantiate(*m_pfItem, parent);
    o->SetActive(true);
    return o->GetComponent<RankItemUI>();
}
