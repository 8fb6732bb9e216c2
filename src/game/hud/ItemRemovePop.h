#pragma once
// The pop-up of one HUD item: remove a car, 5 more steps, 30 more seconds or a hint, for a rewarded video.
// The level stays paused while it is open.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/hud/HomeFunctionType.h"
#include "game/hud/HomePanel.h"

class ItemRemovePop : public qe::Component {
public:
    static constexpr int kMoreWalk = 5;
    static constexpr int kMoreTime = 30;

    HomeFunctionType homeFunctionType = HomeFunctionType::RemoveCar;
    qe::Ref<qe::Button> getBtn, refuseBtn;
    qe::Ref<qe::Image> m_ImgIc;
    int _videoOrShare = 1;

    void InvokeFunction();
    void RemoveCar();
    void AddWalk();
    void AddTime();
    void Hint();
    void Close();

    void OnCreate() override;
    void OnStart() override;

private:
    HomePanel::PauseHold pause_;
};
