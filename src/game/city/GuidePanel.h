#pragma once
// The first visit's guide over the city: a dark overlay with one hole, a pointing finger and a text
// bubble. Taps through the hole reach the control below it and advance the guide; closing it at the last
// step marks the city guide done for good. The camera stays still while it shows.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/city/GuideData.h"
#include "game/shell/Event.h"

class GuidePanel : public qe::Component {
public:
    /// The building the first purchase is made on.
    static constexpr int kFirstBuild = 1;
    /// The screen the steps' positions are laid out on.
    static constexpr qe::Vec2 kReference{720, 1280};

    // Template settings.
    qe::Ref<qe::Object> introduceObj;
    qe::Ref<qe::Text> introduceText;
    qe::Ref<qe::Object> clickTra, fingerTra;
    qe::Ref<qe::Button> closeBtn;
    /// The dark pieces framing the hole: top, bottom, left, right.
    qe::Ref<qe::Object> shadeTop, shadeBottom, shadeLeft, shadeRight;

    std::vector<GuideData> guideDatas;
    int guideIndex = -1;

    /// The city guide's three steps.
    static std::vector<GuideData> CitySteps();
    /// Runs the action of step `index` when there is such a step and it has one.
    void InvokeIndexAction(int index);
    /// Shows the next step; past the last one nothing changes.
    void RefreshStep();
    void Close();

    void OnCreate() override;
    void OnStart() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// How far the hole and finger move off the step's positions to stay on what they point at.
    qe::Vec2 CityShift(const GuideData& step) const;
    /// What moves a hole at `pos` back inside the screen.
    qe::Vec2 KeepOnScreen(qe::Vec2 pos, qe::Vec2 area) const;
    void PlaceStep(const GuideData& step);
    void PlaceShade(qe::Vec2 pos, qe::Vec2 area);
    void Unlisten();
    void Release();

    Event::Listener listener_;
    qe::Vec2 closeHome_{0, 0};  // the close button's place in the template
    bool holding_ = false;
    bool closed_ = false;
};
