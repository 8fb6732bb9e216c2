/*
 * Lets a tester pick a level with a slider and jump to it. Creation wires the button and slider,
 * start sets the range and opening value, and a jump closes the enclosing panel, stores the level
 * and then refreshes the level on screen.
 */
#include "game/diagnostics/DebugLevel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "game/data/DataMgr.h"
#include "game/hud/LevelControl.h"
#include "game/meta/SettingPanel.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/ui/UIExtend.h"

void DebugLevel::OnCreate() {
    qe::Ref<DebugLevel> self(this);
    UIExtend::Excute(m_JumpBtn.Get(), [self] {
        if (self) self->Btn_Jump();
    });
    if (m_Slider)
        m_Slider->onValueChanged.AddListener([self](float) {
            if (self) self->Slider_Change();
        });
}

void DebugLevel::OnStart() {
    if (m_lbLevel) m_lbLevel->text = "1";
    if (m_Slider) {
        m_Slider->SetRange(float(kMinLevel), float(kMaxLevel), true);
        // The change listener is already attached, so the value is set silently; the label got its
        // matching "1" above.
        m_Slider->SetValueWithoutNotify(float(kMinLevel));
    }
    GetObject().SetActive(DontDestroy::bUIDebug);
    if (m_lbOpenId) m_lbOpenId->text = DontDestroy::sOpenId;
}

void DebugLevel::Slider_Change() {
    if (m_lbLevel && m_Slider) m_lbLevel->text = std::to_string(int(m_Slider->Value()));
}

void DebugLevel::Btn_Jump() {
    float value = m_Slider ? m_Slider->Value() : float(kMinLevel);
    // Floors, then clamps: 37.9 gives 37, and the result stays within 1 to 500.
    int level = std::clamp(int(std::floor(value)), kMinLevel, kMaxLevel);
    if (auto* panel = GetObject().GetComponentInParent<SettingPanel>()) panel->Close();
    if (DataMgr* data = App::DataMgr()) data->SetLevel(level);
    LevelControl::Current().RefreshLevel();
}
