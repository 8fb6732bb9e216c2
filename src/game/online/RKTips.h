#pragma once
// After a refusal: how to switch notices on in the device's settings.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

class RKTips : public qe::Component {
public:
    static constexpr const char* kKey = "rk_Tips";
    static constexpr const char* kDesc =
        "\u3000\u3000请点击右上角左边\"三个小点\"按钮,在[设置----通知设置]中打开推送提醒,即订阅成功!";
    static constexpr float kPopSeconds = 0.3f;

    qe::Ref<qe::RectTransform> m_objContent;
    qe::Ref<qe::Text> m_lbDesc;
    qe::Ref<qe::Button> m_btnOK;

    /// Scales `content` from 0 to 1 with a slight overshoot, on unscaled time so it runs while paused.
    static void PopIn(qe::RectTransform* content, float seconds);

    void Btn_OK();

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
};
