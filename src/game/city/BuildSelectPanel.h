#pragma once
// The city picker: seven city buttons and a return button. A city opens only when every city before it
// is complete; the picker keeps camera gestures off while it is open.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

class BuildSelectPanel : public qe::Component {
public:
    static constexpr int kCities = 7;
    static constexpr const char* kLocked = "请先完全解锁已激活城市";
    static constexpr const char* kBuildScene = "Quillon/Scenes/BuildScene";

    qe::Ref<qe::Button> btnScene1, btnScene2, btnScene3, btnScene4, btnScene5, btnScene6, btnScene7;
    qe::Ref<qe::Button> returnBtn;

    /// City button `k` (1..7): the current city closes the picker, another one that may open is built in
    /// its place, any other toasts and the picker stays.
    void Btn_Scene(int k);
    void Close();

    void OnCreate() override;
    void OnStart() override;

private:
    std::array<qe::Ref<qe::Button>*, kCities> Buttons();
};
