#pragma once
// The skin screen: three pages (cars, pedestrians, trail effects) of skins to select or unlock, and the
// player's coins. It pauses the level while it is open.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/hud/HomePanel.h"
#include "game/shell/Event.h"

class TabContent;

class NewSkinPanel : public qe::Component {
public:
    static constexpr const char* kKey = "NewSkinPanel";
    static constexpr float kPopSeconds = 0.3f;

    qe::Ref<qe::Object> m_objContentCar, m_objContentPerson, m_objContentParticle;
    qe::Ref<TabContent> m_CarContent, m_PersonContent, m_ParticleContent;
    qe::Ref<qe::Text> m_coinNums;
    qe::Ref<qe::Button> m_BtnTabCar, m_BtnTabPerson, m_BtnTabParticle, m_BtnBack;
    int m_TabIndex = 0;

    void Btn_TabCar() { SwitchTab(0); }
    void Btn_TabPerson() { SwitchTab(1); }
    void Btn_TabParticle() { SwitchTab(2); }
    void Btn_Back();
    /// Shows page `index` only; any other value is logged.
    void ShowTab(int index);
    /// True from the moment this screen paused the level until it lets go.
    bool HoldsPause() const { return pause_.Held(); }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SwitchTab(int index);
    void UpdateCoins();
    qe::Routine PauseAfterOpening();

    HomePanel::PauseHold pause_;
    Event::Listener coinListener_;
};
