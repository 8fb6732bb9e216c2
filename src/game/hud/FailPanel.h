#pragma once
// The first panel of a lost level: one revive for a rewarded video (go on after the accident, 30 more
// seconds or 3 more steps), or give up for the second fail panel.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/hud/FailType.h"
#include "game/hud/HomePanel.h"

class FailPanel : public qe::Component {
public:
    static constexpr const char* kKey = "FailPanel";
    static constexpr int kFailBubbles = 4;

    qe::Ref<qe::Button> aliveBtn, nextBtn;
    qe::Ref<qe::Text> failText, failAliveText;
    std::function<void()> m_ac;
    qe::Ref<qe::Object> m_target;
    FailType m_type = FailType::KillMan;
    std::string adType;
    qe::Ref<qe::Object> expressParTra;
    qe::Ref<qe::Image> m_ImgIc;
    int _videoOrShare = 1;

    /// The cause, the revive to run after the video, and what was hit (the pedestrian of an accident).
    void SetDes(FailType type, std::function<void()> ac, qe::Object* target);
    void Alive();
    void OnVideoOrShareSuccess();
    void Next();
    void Close();

    void OnCreate() override;
    void OnStart() override;

private:
    HomePanel::PauseHold pause_;
};
