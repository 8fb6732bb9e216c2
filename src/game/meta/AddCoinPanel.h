#pragma once
// The coin shop: 200 coins for a rewarded video (or a share), in the puzzle scene and in the city. In the
// puzzle scene it hides the HUD and pauses the level while open; in the city it freezes the camera.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/hud/HomePanel.h"
#include "game/platform/VideoRequest.h"

class AddCoinPanel : public qe::Component {
public:
    static constexpr const char* kKey = "AddCoinPanel";
    static constexpr int kCoins = 200;
    static constexpr const char* kTip = "恭喜获得200金币!";

    /// Refreshes every unfinished building's affordability signs after a city payout; the city manager
    /// sets it while the city runs (BuildMgr.CoinInsteadSign). Unset, the signs are left as they are.
    static inline std::function<void()> sCoinInsteadSign;

    qe::Ref<qe::Button> videoBtn, giveUpBtn;
    qe::Ref<qe::Image> m_ImgIc;
    /// 1: the reward is paid for a rewarded video; otherwise for a share.
    int _videoOrShare = 1;

    void Btn_Video();
    void Btn_GiveUp();
    void Close();

    void OnCreate() override;
    void OnStart() override;

private:
    void Reward();
    /// The puzzle scene's application object exists (else this is the city).
    static bool InPuzzle();
    /// The scene this panel opened in is still the one running, with its player data.
    bool SceneAlive() const;
    static void SetCityControl(bool on);

    bool inPuzzle_ = false;
    bool hidHome_ = false;
    HomePanel::PauseHold pause_;
    VideoRequest video_;
};
