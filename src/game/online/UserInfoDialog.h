#pragma once
// Asks for the player's avatar and name before the leaderboards; leads on to them when the host delivers
// the user info or when closed.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/hud/HomePanel.h"
#include "game/shell/Event.h"

class UserInfoDialog : public qe::Component {
public:
    static constexpr const char* kKey = "rk_UserInfoDialog";
    static constexpr const char* kDesc =
        "\u3000\u3000为了更好的显示您的排名,我们需要获取您的头像和名称,请您同意以下权限申请,如果拒绝,"
        "将使用默认头像和名称进行排名展示.";

    qe::Ref<qe::RectTransform> m_rtFakeBtn;
    qe::Ref<qe::Text> m_lbDesc;
    qe::Ref<qe::Button> m_btnClose;

    void Btn_Close();

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OpenRank();

    Event::Listener openRank_;
    bool listening_ = false;
    bool _closing = false;
    HomePanel::PauseHold pause_;
};
