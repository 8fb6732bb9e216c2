#pragma once
// The start-up screen: a bar that first runs on a short show of progress, then follows the template list's
// real share (creeping on while that stalls), and a steady stream of smoke puffs.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"

#include <string>

class Loading : public qe::Component {
public:
    static constexpr float kFakeSeconds = 1.0f;
    static constexpr float kFakeFactorMin = 0.4f;
    static constexpr float kFakeFactorMax = 0.6f;
    static constexpr float kCreep = 0.001f;
    static constexpr float kCreepLimit = 0.95f;
    static constexpr float kSmokeEvery = 0.3f;
    static constexpr float kSmokeStartScale = 0.1f;
    static constexpr float kSmokeEndScale = 0.3f;
    static constexpr float kSmokeSeconds = 0.75f;
    static constexpr float kSmokeFadeSeconds = 0.06f;

    // Template settings.
    qe::Ref<qe::Slider> m_Slider;
    /// A hidden UI image inside the loading screen that each puff copies.
    qe::Ref<qe::Object> m_pfSmoke;

    bool m_isFakeProgress = false;
    float m_elpasedTime = 0;

    static constexpr const char* kFault = "游戏内容已损坏，无法开始";

    void OnStart() override;
    void Update() override;

private:
    qe::Routine Progress();
    qe::Routine Smoke();
    void Puff();
    float Bar() const;
    void SetBar(float v);
    void ShowFault(const std::string& fault);

    bool faultShown_ = false;
};
