#pragma once
// The frame-rate counter, drawn in orange at the top of the screen while the host's log-debug switch is
// on. It counts real time, so paused frames count as frames and not as a pile of zero-length ones.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class FPSOnGUI : public qe::Component {
public:
    static constexpr float kFpsMeasuringDelta = 1.0f;
    static constexpr int kFontSize = 40;

    float m_TimePassed = 0;
    int m_FrameCount = 0;
    float m_FPS = 0;
    /// The label it draws into, made on first activation when the template gives none.
    qe::Ref<qe::Text> m_Style;

    /// "FPS: " and the last whole second's frame count.
    std::string Label() const;

    void OnStart() override;
    void Update() override;
};
