#pragma once
// One-line messages that float up and fade on real time; a new one replaces the one showing.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class ToastUtils : public qe::Component {
public:
    // From the middle of the screen the toast stops below a centred panel's title ribbon; the template keeps
    // it narrow enough to pass between the side buttons.
    static constexpr float kRise = 180;
    static constexpr float kRiseSeconds = 1.5f;
    static constexpr float kFadeTo = 0.6f;
    static constexpr float kLinger = 0.1f;

    static inline ToastUtils* Instance = nullptr;

    // Template settings.
    qe::Ref<qe::Object> m_BgTransform;
    qe::Ref<qe::Text> m_lbTip;

    qe::Ref<qe::CanvasGroup> m_CanvasGroup;
    qe::Sequence m_Tween;
    bool bAniming = false;

    void Tips(const std::string& msg);

    void OnCreate() override;
    void OnDestroy() override;
};
