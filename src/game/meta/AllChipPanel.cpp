/*
 * Shows a long level list with a small pool of row objects that are moved and refilled as the list
 * scrolls. OnStart sizes the content for the full list, clones the rows and sets the opening
 * offset, and from then on each scroll change goes through Layout, which picks the first visible
 * level and calls Fill for rows that need a new one. rows_ and rowLevels_ run in parallel by
 * index, and a tap looks up the row's level at that moment, so recycled rows open the right level.
 */
#include "game/meta/AllChipPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/hud/LevelControl.h"
#include "game/hud/PanelHelpers.h"
#include "game/hud/WinPanel.h"
#include "game/level/LevelPar.h"
#include "game/shell/App.h"
#include "game/ui/UIExtend.h"

namespace {

qe::Text* TextOf(qe::Object& row, const char* path) {
    qe::Object* o = row.Find(path);
    return o ? o->GetComponent<qe::Text>() : nullptr;
}

}  // namespace

int AllChipPanel::LevelCount() const {
    DataMgr* data = App::DataMgr();
    // Without player data the player counts as being on level 1, so the list still covers the
    // level files.
    return std::max(App::MaxLevel, data ? data->GetLevel() : 1);
}

void AllChipPanel::OnCreate() {
    qe::Ref<AllChipPanel> self(this);
    UIExtend::Excute(closeBtn.Get(), [self] {
        if (self) self->Close();
    });
    pause_ = HomePanel::HoldPause();
}

void AllChipPanel::OnStart() {
    PanelHelpers::HideHome(true);
    if (!content || !rowTemplate) return;
    rowTemplate->SetActive(false);
    // The full height is set although few rows exist, so the scroll range matches the whole list:
    // 50 levels give 6000 units.
    content->SetSizeDelta({content->SizeDelta().x, kRowHeight * float(LevelCount())});
    float view = 0;
    if (scrollView)
        if (auto* rect = scrollView->GetObject().GetComponent<qe::RectTransform>()) view = rect->Size().y;
    if (view <= 0) view = kDefaultViewHeight;
    // With the default 900-unit view this is ceil(7.5) + 2 = 10 rows, or fewer when the list
    // itself is shorter.
    size_t count = size_t(std::min(LevelCount(), int(std::ceil(view / kRowHeight)) + kSpareRows));
    qe::Ref<AllChipPanel> self(this);
    for (size_t i = 0; i < count; ++i) {
        qe::Object* row = GetWorld().Instantiate(*rowTemplate, &content->GetObject());
        row->SetActive(true);
        rows_.emplace_back(row);
        // Zero marks a row that shows no level yet, so Layout treats it as free.
        rowLevels_.push_back(0);
        if (auto* button = row->GetComponent<qe::Button>())
            UIExtend::Excute(button, [self, i] {
                if (self) self->Open(self->rowLevels_[i]);
            });
    }
    // Opens on the player's level, a few rows down from the top.
    if (DataMgr* data = App::DataMgr()) {
        // On level 10 the offset is 120 * 7 = 840, which puts level 8 at the top; the limit below
        // keeps the end of the list from scrolling past the view.
        float top = kRowHeight * float(std::max(0, data->GetLevel() - 3));
        float most = std::max(0.0f, kRowHeight * float(LevelCount()) - view);
        content->SetAnchoredPosition({content->AnchoredPosition().x, std::min(top, most)});
    }
    if (scrollView)
        scrollView->onValueChanged.AddListener([self](qe::Vec2) {
            if (self) self->Layout(false);
        });
    Layout(true);
}

void AllChipPanel::Layout(bool force) {
    if (!content || rows_.empty()) return;
    int count = LevelCount();
    // An offset of 840 gives first = 7, so slot 0 holds level 8. The upper bound keeps the last
    // slot on the last level, and overscroll above the top is held at 0.
    int first = std::clamp(int(std::floor(content->AnchoredPosition().y / kRowHeight)), 0,
                           std::max(0, count - int(rows_.size())));
    // Scroll events within the same row height change nothing, so they cost only this comparison.
    if (first == first_ && !force) return;
    first_ = first;
    // A row keeps its level while that level stays in the window, so only rows scrolled out are refilled.
    std::vector<bool> shown(rows_.size(), false);
    std::vector<size_t> free;
    for (size_t i = 0; i < rows_.size(); ++i) {
        // Levels count from 1 and slots from 0: with first = 7, level 9 belongs in slot 1.
        int slot = rowLevels_[i] - 1 - first;
        if (!force && rowLevels_[i] > 0 && slot >= 0 && slot < int(rows_.size()))
            shown[size_t(slot)] = true;
        else
            free.push_back(i);
    }
    // Kept rows hold different levels and so occupy different slots, which leaves exactly one free
    // row for each empty slot.
    for (size_t slot = 0; slot < rows_.size() && !free.empty(); ++slot) {
        if (shown[slot]) continue;
        size_t row = free.back();
        free.pop_back();
        Fill(row, first + int(slot) + 1);
    }
}

void AllChipPanel::Fill(size_t row, int level) {
    rowLevels_[row] = level;
    qe::Object* o = rows_[row].Get();
    if (!o) return;
    // Rows hang down from the top of the content, so level 3 sits at -240.
    if (auto* rect = o->GetComponent<qe::RectTransform>())
        rect->SetAnchoredPosition({0, -kRowHeight * float(level - 1)});
    DataMgr* data = App::DataMgr();
    int current = data ? data->GetLevel() : 1;
    LevelRecord record = data ? data->GetLevelRecord(level) : LevelRecord{};
    // Two flags are declared here: passed when the level is below the player's, locked when it is
    // above. Both are false for the current level.
    bool passed = level<current, locked = level> current;
    if (qe::Text* t = TextOf(*o, "Title")) t->text = "关卡 " + std::to_string(level);
    if (qe::Text* t = TextOf(*o, "Best")) {
        if (locked)
            t->text = "未解锁";
        else if (!passed)
            t->text = "当前关卡";
        else
            t->text = record.bestSteps > 0 ? "最佳 " + std::to_string(record.bestSteps) + " 步" : "已通过";
    }
    if (qe::Object* lock = o->Find("Lock")) lock->SetActive(locked);
    if (qe::Object* stars = o->Find("Stars")) {
        stars->SetActive(passed);
        for (int i = 1; i <= LevelPar::kMaxStars; ++i)
            if (qe::Text* star = TextOf(*stars, ("Star" + std::to_string(i)).c_str()))
                star->color = i <= record.stars ? WinPanel::kStarLit : WinPanel::kStarDark;
    }
    if (auto* button = o->GetComponent<qe::Button>()) button->SetInteractable(!locked);
}

void AllChipPanel::Open(int level) {
    DataMgr* data = App::DataMgr();
    // The lock is checked again here, because Open is public and can be called without a row's
    // button.
    if (!data || level < 1 || level > data->GetLevel()) return;
    bool replay = level < data->GetLevel();
    bool changes = level != data->GetPlayLevel();
    // Zero stands for no replay, which is what choosing the player's own level sets.
    data->SetReplayLevel(replay ? level : 0);
    // Closing first releases the pause and restores the HUD before the level is rebuilt; the code
    // after it uses only locals and other objects.
    Close();
    if (!changes) return;
    // As the HUD's restart does: the lot afresh, then the start panel.
    if (HomePanel* home = HomePanel::Instance)
        home->RefreshLevel(true, false);
    else
        LevelControl::Current().RefreshLevel();
}

void AllChipPanel::Close() {
    if (!IsAlive()) return;
    pause_.Release();
    PanelHelpers::HideHome(false);
    GetWorld().Destroy(&GetObject());
}
