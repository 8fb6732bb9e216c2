#pragma once
// The panel with one start button before each level but the tutorial: its card pops in over a backdrop that
// only fades, its button fades in whole, it shows the level's par, and the press releases the HUD's clock
// (which still waits for the first drag).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class StartPanel : public qe::Component {
public:
    static constexpr const char* kKey = "StartPanel";
    static constexpr float kPopSeconds = 0.3f;
    static constexpr float kButtonDelay = 0.2f;
    static constexpr float kFadeSeconds = 1.2f;
    static constexpr float kUsableAfterShown = 0.4f;

    qe::Ref<qe::Button> startBtn;
    qe::Ref<qe::Object> cardTra;  ///< what pops in; the backdrop beside it stays full-screen
    qe::Ref<qe::Image> dimImg;    ///< the backdrop, faded in
    /// "最少 N 步": the level's par, hidden when it is unknown.
    qe::Ref<qe::Text> parText;
    float beginSize = 0.1f;

    void Btn_Start();

    void OnCreate() override;
    void OnStart() override;

private:
    void ShowButton();
};
