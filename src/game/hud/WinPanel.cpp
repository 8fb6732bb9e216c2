#include "game/hud/WinPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/hud/LevelControl.h"
#include "game/hud/LevelHud.h"
#include "game/hud/PanelHelpers.h"
#include "game/hud/PanelOpener.h"
#include "game/level/LevelPar.h"
#include "game/online/MyHttp.h"
#include "game/online/RankLayer.h"
#include "game/platform/MyAndroid.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/App.h"
#include "game/shell/EventType.h"
#include "game/ui/UIExtend.h"

void WinPanel::OnCreate() {
    getNums = kBaseCoins;
    qe::Ref<WinPanel> self(this);
    auto call = [self](void (WinPanel::*fn)()) {
        return [self, fn] {
            if (self) (self.Get()->*fn)();
        };
    };
    UIExtend::Excute(startBtn.Get(), call(&WinPanel::StartGame));
    UIExtend::Excute(seeAdBtn.Get(), call(&WinPanel::SeeAd));
}

void WinPanel::OnStart() {
    qe::Object& root = GetObject();
    root.transform().SetLocalScale({0, 0, 0});
    qe::Tween::Scale(&root, 1.0f, kPopSeconds).SetEase(qe::Ease::OutBack);
    PanelHelpers::RandomSetExpress("ExpressWin", kWinBubbles, UIType::Panel, expressTra.Get());
    if (LevelHud::Instance) LevelHud::Instance->isStop = true;
    if (SoundMgr::Instance) SoundMgr::Instance->PlayWin();
    PanelHelpers::HideHome(true);
    RefreshSkin();
    if (expressTra) StartRoutine(ExpressMove());
    qe::Ref<WinPanel> self(this);
    resetListener_ = EventMgr::allEvent([self] {
        if (self) self->Reset();
    });
    EventMgr::Instance().AddListener(EventType::WinPanlResetEvent, resetListener_);
    listening_ = true;
    if (DataMgr* data = App::DataMgr(); data && awarkLevelText)
        awarkLevelText->text =
            "关卡" + std::to_string(data->GetLastWinRun().level > 0 ? data->GetLastWinRun().level
                                                                    : data->GetLevel() - 1);
    if (DataMgr* data = App::DataMgr()) ShowStars(data->GetLastWin().stars);
    _videoOrShare = PanelHelpers::ShowVideoOrShare(m_ImgIc.Get());
    MyAndroid::ShowSingleDialogAd();
    if (MyHttp::Instance) MyHttp::Instance->UploadGameData(1);
    RankLayer::NeedRefresh();
}

void WinPanel::OnDestroy() {
    StopListening();
}

void WinPanel::StopListening() {
    if (!listening_) return;
    listening_ = false;
    EventMgr::Instance().RemoveListener(EventType::WinPanlResetEvent, resetListener_);
}

void WinPanel::Reset() {
    GetObject().transform().SetLocalPosition({0, 0, 0});
}

void WinPanel::ShowStars(int stars) {
    if (!starTra) return;
    starTra->SetActive(stars > 0);
    for (int i = 1; i <= LevelPar::kMaxStars; ++i)
        if (qe::Object* star = starTra->FindDeep("Star" + std::to_string(i)))
            if (auto* glyph = star->GetComponent<qe::Text>())
                glyph->color = i <= stars ? kStarLit : kStarDark;
}

void WinPanel::RefreshSkin() {
    App* app = App::Instance();
    DataMgr* data = App::DataMgr();
    if (!app || !data) return;
    // A replay moves no skin nearer.
    if (data->GetLastWinRun().replay) return;
    int won = data->GetLevel() - 1;
    int target = app->GetTarget(float(won), true);
    if (!ShowSkinProgress(won, target) || target != won) return;
    if (lockTra) lockTra->SetActive(false);
    // Only a pop-up that can open may hide the panel: nothing else would bring it back.
    if (!PanelOpener::Ready("SkinGetPop")) return;
    GetObject().transform().SetLocalPosition({10000, 10000, 10000});
    PanelOpener::Open("SkinGetPop", UIType::Pop, [](qe::Object* pop) {
        pop->transform().SetLocalPosition({0, 0, 0});
    });
}

qe::Routine WinPanel::ExpressMove() {
    qe::Object* bubble = expressTra.Get();
    auto move = [bubble](float y, float seconds) { qe::Tween::LocalMove(bubble, {0, y, 0}, seconds); };
    auto turn = [bubble](float z) { qe::Tween::LocalRotate(bubble, {0, 0, z}, 0.05f); };
    move(400, 0.3f);
    co_await qe::WaitSeconds(0.75f);
    for (;;) {
        for (float z : {20.0f, -20.0f, 0.0f}) {
            turn(z);
            co_await qe::WaitSeconds(0.1f);
        }
        move(380, 0.4f);
        co_await qe::WaitSeconds(0.42f);
        move(340, 0.1f);
        co_await qe::WaitSeconds(0.2f);
        move(400, 0.3f);
        co_await qe::WaitSeconds(0.75f);
    }
}

void WinPanel::FixedUpdate() {
    if (!haveSeeAd) CheckTimes();
}

void WinPanel::CheckTimes() {
    MoveMarker();
    ReadZone();
}

void WinPanel::SeeAd() {
    haveSeeAd = true;
    qe::Ref<WinPanel> self(this);
    auto success = [self] {
        if (self) self->OnVideoOrShareSuccess();
    };
    if (_videoOrShare == 1)
        MyAndroid::PlayVideo(kVideoReason, success);
    else
        MyAndroid::Share(success);
}

void WinPanel::OnVideoOrShareSuccess() {
    if (_seeAdSuccess) return;
    _seeAdSuccess = true;
    PayWin(getNums);
    StartGame();
}

void WinPanel::PayWin(int coins) {
    if (DataMgr* data = App::DataMgr()) data->PayWinCoins(coins);
    PanelOpener::Tip(qe::Format(PanelHelpers::kCoinTip, coins));
}

void WinPanel::StartGame() {
    if (!_seeAdSuccess) PayWin(kBaseCoins);
    LevelControl::Current().RefreshLevel();
    if (LevelControl::Current().Playable()) PanelOpener::OpenNow("StartPanel", UIType::Panel);
    StopListening();
    GetWorld().Destroy(&GetObject());
}
