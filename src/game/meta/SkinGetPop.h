#pragma once
// The pop-up that announces a skin earned by passing levels: shows it, and "Use" makes it current.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

class SkinGetPop : public qe::Component {
public:
    static constexpr const char* kKey = "SkinGetPop";
    static constexpr const char* kGotTip = "恭喜获得新皮肤";
    static constexpr float kPreviewScale = 1.7f;

    qe::Ref<qe::Button> getBtn, useBtn;
    qe::Ref<qe::Object> skinGetParTra;
    float target = 0;

    void Use();
    void Close();

    void OnCreate() override;
    void OnStart() override;
};
