#pragma once
// The one-step guide over the puzzle screen that points at the city button: tapping through its hole
// opens the city. The HUD's own pointer to the city button is the same guide: while it shows, this one
// does not, so the player never sees two.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/city/GuideData.h"

class ForOpenBuildGuidePanel : public qe::Component {
public:
    static constexpr qe::Vec2 kFingerOffset{30, -57};

    // Template settings.
    qe::Ref<qe::Object> clickTra, fingerTra;

    std::vector<GuideData> guideDatas;
    int guideIndex = -1;

    /// True while the HUD shows its own pointer to the city button.
    static bool HudGuideShown();
    /// Advances to the next step and, when there is one, puts the hole at `pos` with size `area`.
    void RefreshGuide(qe::Vec2 area, qe::Vec2 pos);
    void InvokeIndexAction(int index);

    void OnCreate() override;
    void OnStart() override;
};
