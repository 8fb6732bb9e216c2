#pragma once
// The level map behind the HUD's 图鉴 button: every level with its stars and best steps in a scroll list
// that keeps only the rows in sight (and a spare pair) alive. A passed level replays without moving the
// player's level on; levels not reached yet are locked. The level is paused while it is open.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "game/hud/HomePanel.h"

class AllChipPanel : public qe::Component {
public:
    static constexpr const char* kKey = "AllChipPanel";
    static constexpr float kRowHeight = 120;
    static constexpr int kSpareRows = 2;
    /// Used when the view has no size yet.
    static constexpr float kDefaultViewHeight = 900;

    qe::Ref<qe::ScrollView> scrollView;
    /// Top-anchored; its height is every level's row.
    qe::Ref<qe::RectTransform> content;
    /// Hidden pattern of a row: "Title", "Best", "Lock" and "Stars/Star1".."Star3", with a button.
    qe::Ref<qe::Object> rowTemplate;
    qe::Ref<qe::Button> closeBtn;

    /// Levels listed: every level file, or up to the player's level when that is further.
    int LevelCount() const;
    /// The pooled rows and the level each shows (0 for one out of use).
    const std::vector<qe::Ref<qe::Object>>& Rows() const { return rows_; }
    int RowLevel(size_t row) const { return rowLevels_[row]; }
    /// A tap on a level's row: a passed level is rebuilt to replay, the current one just closes the map,
    /// a locked one does nothing.
    void Open(int level);
    void Close();

    void OnCreate() override;
    void OnStart() override;

private:
    /// Gives each pooled row the level at its place under the content's scroll offset.
    void Layout(bool force);
    void Fill(size_t row, int level);

    std::vector<qe::Ref<qe::Object>> rows_;
    std::vector<int> rowLevels_;
    int first_ = -1;
    HomePanel::PauseHold pause_;
};
