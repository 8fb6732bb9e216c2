#pragma once
// The friends tab: an image supplied from outside, measured on screen and shown flipped top to bottom.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/shell/MyUtils.h"

class FriendRankUI : public qe::Component {
public:
    qe::Ref<qe::RawImage> m_RawImage;
    /// Where the image sits in the viewport, for whatever draws into it.
    MyUtils::ScreenBox m_ScreenBox;

    void OnEnable() override;
};
