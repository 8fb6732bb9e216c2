/*
 * Hosts three skin pages behind tabs and keeps the coin count current while it is enabled.
 * OnCreate wires the buttons and binds each page to its skin list, and OnStart then initialises
 * the pages with the current selections, shows the first page and fills in the coins. Tab taps go
 * through SwitchTab, which filters repeats, to ShowTab, which does the switching. The pause is
 * taken after the opening animation and let go on the way out.
 */
#include "game/meta/NewSkinPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/data/DataMgr.h"
#include "game/hud/HomePanel.h"
#include "game/hud/PanelHelpers.h"
#include "game/meta/TabContent.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"

void NewSkinPanel::OnCreate() {
    qe::Ref<NewSkinPanel> self(this);
    auto wire = [self](qe::Button* button, void (NewSkinPanel::*fn)()) {
        // A button left unset is skipped, and the rest are still wired.
        if (!button) return;
        button->onClick.AddListener([self, fn] {
            if (self) (self.Get()->*fn)();
        });
    };
    wire(m_BtnTabCar.Get(), &NewSkinPanel::Btn_TabCar);
    wire(m_BtnTabPerson.Get(), &NewSkinPanel::Btn_TabPerson);
    wire(m_BtnTabParticle.Get(), &NewSkinPanel::Btn_TabParticle);
    wire(m_BtnBack.Get(), &NewSkinPanel::Btn_Back);
    // The pages learn their skins now: two of them start hidden, and their items wake only when shown.
    if (App* app = App::Instance()) {
        if (m_CarContent) m_CarContent->Bind(app->m_Cars);
        if (m_PersonContent) m_PersonContent->Bind(app->m_Persons);
        if (m_ParticleContent) m_ParticleContent->Bind(app->m_Particles);
    }
}

void NewSkinPanel::OnStart() {
    qe::Object& root = GetObject();
    root.transform().SetLocalScale({0, 0, 0});
    qe::Tween::Scale(&root, 1.0f, kPopSeconds).SetEase(qe::Ease::OutBack);
    StartRoutine(PauseAfterOpening());
    // Bind has already run in OnCreate, so each page knows its skins before it is given the
    // current index.
    if (m_CarContent) m_CarContent->Init(TabContent::CurrentIndex(SkinType::Car));
    if (m_PersonContent) m_PersonContent->Init(TabContent::CurrentIndex(SkinType::Person));
    if (m_ParticleContent) m_ParticleContent->Init(TabContent::CurrentIndex(SkinType::Particle));
    // Called directly because m_TabIndex already starts at 0: SwitchTab(0) would return early and
    // leave the pages and tab faces as they were set up.
    ShowTab(0);
    UpdateCoins();
}

void NewSkinPanel::OnEnable() {
    if (!DontDestroy::Instance) return;
    qe::Ref<NewSkinPanel> self(this);
    // Kept in a member so that OnDisable can remove the very listener added here; pairing the two
    // keeps repeated enabling from piling up listeners.
    coinListener_ = Event::Listener([self] {
        if (self) self->UpdateCoins();
    });
    DontDestroy::Instance->CoinChangeEvent.Add(coinListener_);
}

void NewSkinPanel::OnDisable() {
    if (DontDestroy::Instance) DontDestroy::Instance->CoinChangeEvent.Remove(coinListener_);
}

void NewSkinPanel::OnDestroy() {
    // Covers the screen being destroyed without Btn_Back.
    pause_.Release();
}

qe::Routine NewSkinPanel::PauseAfterOpening() {
    // Counted on the real clock: the wait belongs to this screen and ends with it.
    co_await qe::WaitUnscaled(kPopSeconds);
    // Taken only once the pop has had its time, because the opening tween is not set to run
    // unscaled.
    pause_ = HomePanel::HoldPause();
}

void NewSkinPanel::SwitchTab(int index) {
    // A tap on the tab already open does nothing, not even the click sound.
    if (index == m_TabIndex) return;
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    ShowTab(index);
}

void NewSkinPanel::ShowTab(int index) {
    // A bad index returns before m_TabIndex changes, so the page on show stays as it is.
    if (index < 0 || index > 2) {
        qe::Log::Error(qe::Format("error tabIndex:{0}", index));
        return;
    }
    m_TabIndex = index;
    qe::Object* pages[] = {m_objContentCar.Get(), m_objContentPerson.Get(), m_objContentParticle.Get()};
    qe::Button* tabs[] = {m_BtnTabCar.Get(), m_BtnTabPerson.Get(), m_BtnTabParticle.Get()};
    for (int i = 0; i < 3; ++i) {
        if (pages[i]) pages[i]->SetActive(i == index);
        // The current tab stands out: its raised face shows, the others lie flat.
        if (tabs[i])
            if (qe::Object* face = tabs[i]->GetObject().Find("On")) face->SetActive(i == index);
    }
}

void NewSkinPanel::UpdateCoins() {
    if (DataMgr* data = App::DataMgr(); data && m_coinNums)
        m_coinNums->text = std::to_string(data->GetCoin());
}

void NewSkinPanel::Btn_Back() {
    pause_.Release();
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    PanelHelpers::HideHome(false);
    GetWorld().Destroy(&GetObject());
}
