#pragma once
// The upgrade panel of one building: the price of the next stage and the button that buys it. A purchase
// spends the coins, raises the building one stage, animates the panel and, at the last stage, hands over
// to the ribbon cutting. The references are set on the template.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/city/BuildData.h"

class BuildMgr;

class BuildUpPanel : public qe::Component {
public:
    static constexpr const char* kIconPath =
        "Assets/Quillon/GameRes/NormaleRes/UI/Build/BuildUpPanel/{0}_{1}.png";
    static constexpr const char* kNoCoinTip = "金币不足";
    static constexpr const char* kCoinPanel = "AddCoinPanel";
    static constexpr int kArrows = 5;
    static constexpr float kSliderStep = 0.015f;
    static constexpr float kSliderTick = 0.02f;
    static constexpr float kBounceScaleX = 0.8f, kBounceScaleZ = 0.6f;
    static constexpr float kBounceRise = 70;
    static constexpr float kRingScale = 3;
    static constexpr float kRibbonFade = 0.1f;
    static constexpr float kUpCloseDelay = 0.2f;

    /// The open panel, or null.
    static inline BuildUpPanel* Instance = nullptr;

    qe::Ref<qe::RectTransform> maskTra;
    qe::Ref<qe::Text> need;
    qe::Ref<qe::Object> needObj, noNeedObj;
    qe::Ref<qe::Button> buildUpBtn;
    qe::Ref<qe::Object> activeObj, invalidObj;
    qe::Ref<qe::Button> closeBtn;
    qe::Ref<qe::Object> iconPar;
    qe::Ref<qe::Text> levelDes;
    qe::Ref<qe::Image> levelSlider;
    qe::Ref<qe::Object> leftTra, rightTra;
    std::vector<qe::Ref<qe::Object>> arrowsTra;
    qe::Ref<qe::Object> upCircleTra;
    float effectCostTime = 0.6f;
    float arrowsAwait = 0.05f;
    float arrowsUp = 60;

    int id = 0;
    const BuildData* data = nullptr;
    bool isUp = false;
    bool upClose = false;
    bool haveUped = false;
    bool isUseUpEffect = false;
    std::vector<qe::Vec2> rememberArrowsPos;
    /// Set at the first Close: later Close and Up calls do nothing.
    bool closing = false;

    void SetData(int buildId);
    void SetUpClose() { upClose = true; }
    void Up();
    void Close();
    void Btn_Close();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    int State() const;
    void ShowPrice(int state);
    void SetIcon(bool up);
    qe::Routine AfterUp(int newState);
    void UpEffectMove(int stage);
    qe::Routine LaunchArrows();
    void RiseArrow(size_t i);
    void DestroySelf();
    BuildMgr* Mgr() const;
};
