/*
 * Ties component names to their classes and field names to member pointers, so that templates can
 * refer to both by string. TestUI is registered without fields.
 */
#include "game/diagnostics/DiagnosticsTypes.h"

#include "game/diagnostics/DebugCanvas.h"
#include "game/diagnostics/DebugLevel.h"
#include "game/diagnostics/FPSOnGUI.h"
#include "game/diagnostics/TestUI.h"

void DiagnosticsTypes::Register(qe::TypeRegistry& types) {
    types.RegisterComponent<DebugLevel>("DebugLevel")
        .Field("m_lbLevel", &DebugLevel::m_lbLevel)
        .Field("m_lbOpenId", &DebugLevel::m_lbOpenId)
        .Field("m_Slider", &DebugLevel::m_Slider)
        .Field("m_JumpBtn", &DebugLevel::m_JumpBtn);
    // Just the label is exposed; the timer and counters keep their in-class defaults.
    types.RegisterComponent<FPSOnGUI>("FPSOnGUI").Field("m_Style", &FPSOnGUI::m_Style);
    types.RegisterComponent<DebugCanvas>("DebugCanvas")
        .Field("m_DistanceSlider", &DebugCanvas::m_DistanceSlider);
    types.RegisterComponent<TestUI>("TestUI");
}
