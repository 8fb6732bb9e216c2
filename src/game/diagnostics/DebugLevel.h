#pragma once
// The settings panel's level jump for testers, shown only with the host's UI-debug switch.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class DebugLevel : public qe::Component {
public:
    static constexpr int kMinLevel = 1;
    static constexpr int kMaxLevel = 500;

    qe::Ref<qe::Text> m_lbLevel, m_lbOpenId;
    qe::Ref<qe::Slider> m_Slider;
    qe::Ref<qe::Button> m_JumpBtn;

    void Slider_Change();
    /// Closes the settings panel around it and builds the slider's level.
    void Btn_Jump();

    void OnCreate() override;
    void OnStart() override;
};
