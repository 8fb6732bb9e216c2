#pragma once
// Offers update and event notices with a one-time reward; the host answers with agreement or refusal.
// Open it with SubcribeDialog::Open().
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/shell/DontDestroy.h"

class SubcribeDialog : public qe::Component, public DontDestroy::SubcribeTarget {
public:
    static constexpr const char* kKey = "rk_SubcribeDialog";
    static constexpr int kRewardCoins = 1000;
    static constexpr const char* kDesc =
        "\u3000\u3000版本更新、关卡更新温馨提醒,各种活动免费奖励领取通知,妈妈再也不用担心我错过福利啦!";
    static constexpr const char* kRewardTip = "恭喜获得 1000 金币!";
    static constexpr float kPopSeconds = 0.3f;

    /// The open dialog, or null.
    static inline SubcribeDialog* Instance = nullptr;

    qe::Ref<qe::RectTransform> m_rtContent, m_rtFakeBtn;
    qe::Ref<qe::Text> m_lbDesc;
    qe::Ref<qe::Object> m_objClaimed, m_objAward, m_objBtnTest;
    qe::Ref<qe::Image> m_imgBtnMain;
    qe::Ref<qe::Button> m_btnClose, m_btnTest, m_btnFake;

    /// Opens the dialog on the pop layer (the settings panel's subscription button).
    static void Open();

    bool WaitsForHost() const { return _hasRegistTouchEnd; }

    void OnAgreeSubcribe() override;
    void OnDisAgreeSubcribe() override;
    void OnReceivePoint(int, int) override {}
    void Btn_Close();
    void Btn_Test() { OnDisAgreeSubcribe(); }
    void OnClickFakeBtn();

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void InitSubcribe(bool subcribe);
    void Close();

    bool _hasRegistTouchEnd = false;
    bool _closing = false;
};
