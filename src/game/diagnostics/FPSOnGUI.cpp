/*
 * Counts frames over a second of unscaled time and shows the count as text. Start adopts the
 * template's label or builds one, and the update follows the log-debug switch.
 */
#include "game/diagnostics/FPSOnGUI.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/DontDestroy.h"

std::string FPSOnGUI::Label() const {
    return "FPS: " + std::to_string(int(m_FPS));
}

void FPSOnGUI::OnStart() {
    m_TimePassed = 0;
    if (!m_Style) {
        qe::Object* o = GetObject().CreateChild("FPS");
        auto* rect = o->AddComponent<qe::RectTransform>();
        // 200 x 200 from the top edge, its left side 40 units left of the middle.
        rect->SetAnchorMin({0.5f, 1});
        rect->SetAnchorMax({0.5f, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta({200, 200});
        rect->SetAnchoredPosition({-40, 0});
        m_Style = o->AddComponent<qe::Text>();
    }
    m_Style->fontSize = kFontSize;
    m_Style->color = qe::Color{1, 0.5f, 0, 1};
    m_Style->alignment = qe::TextAnchor::UpperLeft;
    m_Style->raycastTarget = false;
    m_Style->SetEnabled(DontDestroy::bLogDebug);
}

void FPSOnGUI::Update() {
    if (m_Style) m_Style->SetEnabled(DontDestroy::bLogDebug);
    // While the switch is off, the partial count and time stay as they are and carry on once it
    // returns.
    if (!DontDestroy::bLogDebug) return;
    ++m_FrameCount;
    m_TimePassed += GetWorld().time.unscaledDelta;
    if (m_TimePassed < kFpsMeasuringDelta) return;
    // Subtracting rather than zeroing keeps the overshoot: a total of 1.01 s leaves 0.01 s toward
    // the next count.
    m_TimePassed -= kFpsMeasuringDelta;
    m_FPS = float(m_FrameCount);
    m_FrameCount = 0;
    if (m_Style) m_Style->text = Label();
}
