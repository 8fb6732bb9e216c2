/*
 * Drives the HUD of a level and the two limits that can lose it. RefreshLevel loads the counters
 * and restarts the countdown; the countdown takes off seconds, DecreaseWalk takes off steps, and
 * running out of either leads to FailPanel with a revive that comes back through AddTime or
 * AddWalk. Screens that pause the game share one nested pause, whose outermost holder decides what
 * is saved and restored. Going to the city saves the board, time and steps in the player data
 * first, and the next FreshShowData picks the counters up from there.
 */
#include "game/hud/HomePanel.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/data/DataMgr.h"
#include "game/hud/FailPanel.h"
#include "game/hud/LevelControl.h"
#include "game/hud/PanelOpener.h"
#include "game/meta/DailyTask.h"
#include "game/platform/MyAndroid.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyLog.h"
#include "game/ui/UIExtend.h"
#include "game/ui/UIMgr.h"

namespace {

std::string TwoDigits(int v, bool pad) {
    return (pad ? "0" : "") + std::to_string(v);
}

qe::RectTransform* RectOf(qe::Object* o) {
    return o ? o->GetComponent<qe::RectTransform>() : nullptr;
}

// Moves only vertically and keeps x; an object that is missing or has no rectangle is passed over.
void SetAnchoredY(qe::Object* o, float y) {
    if (auto* r = RectOf(o)) r->SetAnchoredPosition({r->AnchoredPosition().x, y});
}

void SetActive(qe::Object* o, bool on) {
    if (o) o->SetActive(on);
}

void HideHome(bool hide) {
    if (UIMgr* ui = App::GetUIMgr()) ui->HomeIsOpenAndNoVisible(hide);
}

}  // namespace

std::string HomePanel::TimeText(int seconds) {
    // Minutes get a leading zero below 600 seconds, seconds up to 9: 75 reads 01:15 and 725 reads
    // 12:05.
    int m = seconds / 60, s = seconds % 60;
    return "时间:" + TwoDigits(m, seconds < 600) + ":" + TwoDigits(s, s <= 9);
}

void HomePanel::OnCreate() {
    Instance = this;
    // The same object is published under both types, so level code can reach the counters through
    // LevelHud alone.
    LevelHud::Instance = this;
    // Has to come before WireButtons and the guide mask line, which use the references it fills.
    FindObjects();
    WireButtons();
    SetActive(m_rtGuideMask.Get(), false);
    if (buildBtn) buildBtn->GetObject().SetActive(true);
}

void HomePanel::OnStart() {
    SetActive(m_ObjPre.Get(), DontDestroy::bUIDebug);
    SetActive(m_ObjNext.Get(), DontDestroy::bUIDebug);
    // Loads the counters and may open the start panel, but does not rebuild the level, since
    // driving is false.
    RefreshLevel(false, false);
    StartRoutine(SecondsTicker());
    SetActive(buildRedPoint.Get(), false);
    AdjustLayout(-MyAndroid::GetWXExitBottomDistanceTop());
    SetActive(GetObject().Find("test_wxpos"), false);
}

void HomePanel::OnEnable() {
    if (!DontDestroy::Instance) return;
    qe::Ref<HomePanel> self(this);
    // The listener is kept in a member because OnDisable needs the same one to remove it.
    coinListener_ = Event::Listener([self] {
        if (self) self->UpdateCoinText();
    });
    DontDestroy::Instance->CoinChangeEvent.Add(coinListener_);
}

void HomePanel::OnDisable() {
    if (DontDestroy::Instance) DontDestroy::Instance->CoinChangeEvent.Remove(coinListener_);
}

void HomePanel::OnDestroy() {
    // Each pointer is cleared only while it still names this HUD, so one created in the meantime
    // stays registered.
    if (Instance == this) Instance = nullptr;
    if (LevelHud::Instance == this) LevelHud::Instance = nullptr;
}

void HomePanel::FindObjects() {
    qe::Object& root = GetObject();
    // A wrong path or a missing component gives null instead of stopping; the text refreshes test
    // for that.
    auto button = [&root](const char* path) -> qe::Button* {
        qe::Object* o = root.Find(path);
        return o ? o->GetComponent<qe::Button>() : nullptr;
    };
    auto text = [&root](const char* path) -> qe::Text* {
        qe::Object* o = root.Find(path);
        return o ? o->GetComponent<qe::Text>() : nullptr;
    };
    refreshBtn = button("RefreshBtn");
    stopBtn = button("StopBtn");
    skinBtn = button("SkinBtn");
    mapBtn = button("MapBtn");
    frontLevelBtn = button("FrontLevelBtn");
    afterLevelBtn = button("AfterLevelBtn");
    buildBtn = button("BuildBtn");
    removeCarBtn = button("DownShow/RemoveCar/Bg");
    addWalkBtn = button("DownShow/AddWalk/Bg");
    addTimeBtn = button("DownShow/AddTime/Bg");
    hintBtn = button("DownShow/Hint/Bg");
    time = text("TopShow/Bg/Time");
    walk = text("TopShow/Bg/Walk");
    level = text("TopShow/Title");
    coinNums = text("CoinPanel/Nums");
    taskRedPoint = root.Find("DailyTaskBtn/RedPoint");
    downPanel = root.Find("DownShow");
    m_rtGuideMask = root.Find("GuideMask");
    m_ObjPre = root.Find("FrontLevelBtn");
    m_ObjNext = root.Find("AfterLevelBtn");
    // The red point is found by position: it has to stay the first child of the build button.
    if (buildBtn && buildBtn->GetObject().ChildCount() > 0) buildRedPoint = buildBtn->GetObject().Child(0);
}

void HomePanel::WireButtons() {
    qe::Ref<HomePanel> self(this);
    // Wraps a member function with a tested reference, so a click arriving after the HUD is
    // destroyed does nothing.
    auto on = [self](void (HomePanel::*fn)()) {
        return [self, fn] {
            if (self) (self.Get()->*fn)();
        };
    };
    UIExtend::Excute(refreshBtn.Get(), [self] {
        if (self) self->RefreshLevel(true, false);
    });
    UIExtend::Excute(stopBtn.Get(), [] { PanelOpener::Open("SettingPanel", UIType::Pop); });
    UIExtend::Excute(skinBtn.Get(), [] {
        PanelOpener::Open("NewSkinPanel", UIType::Pop, [](qe::Object*) { HideHome(true); });
    });
    UIExtend::Excute(frontLevelBtn.Get(), on(&HomePanel::Btn_FrontLevel));
    UIExtend::Excute(afterLevelBtn.Get(), on(&HomePanel::Btn_AfterLevel));
    UIExtend::Excute(buildBtn.Get(), on(&HomePanel::OpenBuild));
    UIExtend::Excute(mapBtn.Get(), [] { PanelOpener::Open("AllChipPanel", UIType::Panel); });
    UIExtend::Excute(removeCarBtn.Get(), [self] {
        if (self) self->OpenItem("ItemRemoveCarPop");
    });
    UIExtend::Excute(addWalkBtn.Get(), [self] {
        if (self) self->OpenItem("ItemAddWalkPop");
    });
    UIExtend::Excute(hintBtn.Get(), [self] {
        if (self) self->OpenItem("ItemHintPop");
    });
    // These handlers play the button sound themselves.
    const std::pair<const char*, void (HomePanel::*)()> own[] = {
        {"DownShow/AddTime/Bg", &HomePanel::Btn_AddTime}, {"CoinPanel/AddBtn", &HomePanel::Btn_FreeCoin},
        {"DailyTaskBtn", &HomePanel::Btn_DailyTask},      {"GuideMask", &HomePanel::Btn_GuideMask},
        {"RC/RankBtn", &HomePanel::ShowRankLayer},        {"RC/UserInfoBtn", &HomePanel::ShowUserInfoDialog}};
    for (const auto& [path, fn] : own)
        if (qe::Object* o = GetObject().Find(path))
            if (auto* b = o->GetComponent<qe::Button>()) b->onClick.AddListener(on(fn));
}

void HomePanel::AdjustLayout(float y) {
    qe::Object& root = GetObject();
    const qe::World& world = GetWorld();
    // The width is tested first so that the division never sees zero.
    if (world.screenWidth > 0 && world.screenHeight / world.screenWidth <= 1) {
        if (auto* r = RectOf(root.Find("TopShow/Title"))) r->SetAnchoredPosition({0, 10});
        if (auto* r = RectOf(root.Find("TopShow/Bg"))) r->SetAnchoredPosition({0, -50});
        if (auto* r = RectOf(root.Find("CoinPanel"))) r->SetAnchoredPosition({145, -35});
    }
    // y is the exit button's distance negated, so a larger distance pushes the rows down: a
    // distance of 40 gives y = -40, with StopBtn at -100 and SkinBtn at -200.
    SetAnchoredY(root.Find("StopBtn"), y - 60);
    SetAnchoredY(root.Find("RefreshBtn"), y - 60);
    SetAnchoredY(root.Find("SkinBtn"), y - 160);
    SetAnchoredY(root.Find("DailyTaskBtn"), y - 160);
    SetAnchoredY(root.Find("RC"), y - 260);
    SetAnchoredY(root.Find("BuildBtn"), y - 260);
    // The mask copies the build button's position, so this has to follow the line that moves the
    // button.
    if (auto* mask = RectOf(m_rtGuideMask.Get()))
        if (auto* build = RectOf(root.Find("BuildBtn"))) mask->SetAnchoredPosition(build->AnchoredPosition());
}

void HomePanel::RefreshLevel(bool driving, bool noShowStart) {
    // Goes before the rebuild and uses up the flag of a saved board, so a driven rebuild finds it
    // cleared.
    FreshShowData(true);
    if (driving) {
        LevelControl::Current().RefreshLevel();
        GetWorld().time.timeScale = 1;
        nowSecondNums = 0;
        if (buildCor.Running()) {
            buildCor.Stop();
            SetActive(buildRedPoint.Get(), false);
        }
    }
    if (App* app = App::Instance()) app->canToMove = true;
    isStop = false;
    // The countdown only polls while this is set, so no time is lost before the flag is cleared.
    isWaitFirstMove = true;
    DataMgr* data = App::DataMgr();
    // A level that maps to 1 gets no start panel; FailNextPanel::StartGame allows for this by
    // bringing the HUD back itself.
    if (noShowStart || !data || DontDestroy::CalculateLoadedLevel(data->GetPlayLevel(), 2) == 1) return;
    if (!LevelControl::Current().Playable()) return;
    // The HUD is hidden only when the panel really opened; otherwise the player would be left with
    // neither.
    if (PanelOpener::OpenNow("StartPanel", UIType::Panel)) HideHome(true);
}

void HomePanel::FreshShowData(bool init) {
    DataMgr* data = App::DataMgr();
    // With init false only the texts and the red point are refreshed, and the running counters
    // stay.
    if (init && data) {
        App* app = App::Instance();
        const LevelDataSO* record = app ? app->GetLevelData(data->GetPlayLevel()) : nullptr;
        nowTime = record ? record->time : 0;
        nowWalk = record ? record->walk : 0;
        usedWalk = 0;
        bool restored = data->GetSaveTemp();
        if (restored) {
            nowTime = data->tempTime;
            // A level of 20 steps saved with 14 left gives 6 used. Added steps can leave more than
            // the record allows, say 23, and the result is then held at 0.
            usedWalk = std::max(0, nowWalk - data->tempWalk);
            nowWalk = data->tempWalk;
            // Cleared as soon as it is read, so a later restart begins from the level's own
            // record.
            data->SetSaveTemp(false);
        }
        // Without a level there is nothing to count down (the missing file is already reported).
        if (record || restored)
            RestartCountdown();
        else
            timeCor.Stop();
    }
    RefreshTexts();
    RefreshTaskRedPoint();
}

void HomePanel::RefreshTexts() {
    UpdateCoinText();
    if (time) time->text = TimeText(nowTime);
    if (walk) walk->text = "步数:" + std::to_string(nowWalk);
    if (DataMgr* data = App::DataMgr(); data && level)
        level->text = "关卡 " + std::to_string(data->GetPlayLevel());
}

void HomePanel::UpdateCoinText() {
    if (DataMgr* data = App::DataMgr(); data && coinNums) coinNums->text = std::to_string(data->GetCoin());
}

bool HomePanel::TaskRedPointDue() const {
    App* app = App::Instance();
    DataMgr* data = App::DataMgr();
    if (!app || !data) return false;
    // The point shows for a finished task not yet claimed, or for a gift whose experience
    // threshold is reached while its state is still 0.
    for (int id : app->GetHaveTaskComplete())
        if (!data->IsTaskClaimed(id)) return true;
    const auto& opened = data->GetGiftStateArr();
    // Thresholds and gift states are matched by index, so the state array must be at least as long
    // as kExpArr.
    for (size_t i = 0; i < DailyTask::kExpArr.size(); ++i)
        if (data->GetTaskGiftExp() >= DailyTask::kExpArr[i] && opened[i] == 0) return true;
    return false;
}

void HomePanel::RefreshTaskRedPoint() {
    SetActive(taskRedPoint.Get(), TaskRedPointDue());
}

void HomePanel::RestartCountdown() {
    // The old routine is stopped first; two running together would each take off seconds.
    timeCor.Stop();
    timeCor = StartRoutine(TimeCountdown());
}

qe::Routine HomePanel::SecondsTicker() {
    for (;;) {
        co_await qe::WaitSeconds(kTick);
        // Counts on while isStop or isWaitFirstMove holds the countdown. A driven RefreshLevel
        // sets it back to 0, and FailPanel::Next reports it as the level's duration.
        ++nowSecondNums;
    }
}

qe::Routine HomePanel::TimeCountdown() {
    for (;;) {
        // Tested at the top of the loop, so from 1 the text is refreshed to 0 first and the fail
        // panel opens on the next pass. The routine then ends; going on takes a new one.
        if (nowTime <= 0) {
            OpenFail(FailType::NoTime);
            co_return;
        }
        if (isWaitFirstMove || isStop) {
            co_await qe::WaitSeconds(kHeldPoll);
            continue;
        }
        co_await qe::WaitSeconds(kTick);
        // The game may have been held during the wait, so the flags are read again and that tick
        // is not charged.
        if (isWaitFirstMove || isStop) continue;
        --nowTime;
        RefreshTexts();
    }
}

void HomePanel::DecreaseWalk() {
    // Moves made while the game is stopped cost nothing.
    if (isStop) return;
    --nowWalk;
    ++nowWalkNums;
    ++usedWalk;
    // Compared with exactly 0, so the watch starts on the step that uses up the last one and not
    // on any after it.
    if (nowWalk == 0) {
        stopWalk.Stop();
        stopWalk = StartRoutine(WalkWatch());
    }
    RefreshTexts();
}

qe::Routine HomePanel::WalkWatch() {
    do {
        // The last step may still clear the level, so the verdict waits until no car in the park
        // is moving, and for at least one interval even if none is.
        co_await qe::WaitSeconds(kWalkWatch);
    } while (LevelControl::Current().AnyInParkCarMoving());
    int left = LevelControl::Current().InParkCarCount();
    // No car left means the last step won the level, so no fail panel opens.
    if (left == 0) {
        MyLog::Info("步数耗尽？：" + std::to_string(left));
        co_return;
    }
    OpenFail(FailType::NoWalk);
}

// Covers the two causes the HUD finds itself. Lost time revives with seconds, and the other branch
// with steps, so an accident must not be sent through here. The revive is passed as a function
// that FailPanel runs on success.
void HomePanel::OpenFail(FailType type) {
    qe::Ref<HomePanel> self(this);
    PanelOpener::Open("FailPanel", UIType::Pop, [self, type](qe::Object* screen) {
        auto* panel = screen->GetComponent<FailPanel>();
        if (!panel || !self) return;
        if (type == FailType::NoTime)
            panel->SetDes(
                type,
                [self] {
                    if (self) self->AddTime(kReviveTime);
                },
                nullptr);
        else
            panel->SetDes(
                type,
                [self] {
                    if (self) self->AddWalk(kReviveWalk);
                },
                nullptr);
    });
}

void HomePanel::AddWalk(int steps) {
    // No routine needs restarting here, unlike in AddTime: steps are counted only when
    // DecreaseWalk is called.
    nowWalk += steps;
    RefreshTexts();
}

void HomePanel::AddTime(int seconds) {
    nowTime += seconds;
    RefreshTexts();
    // TimeCountdown has ended by the time a revive adds seconds, so without a new one the clock
    // would stand still.
    RestartCountdown();
}

void HomePanel::Person0StopWalkCompute() {
    // Calls off the pending verdict of WalkWatch, so the out-of-steps panel does not open on top
    // of another ending.
    if (nowWalk == 0) stopWalk.Stop();
}

void HomePanel::SetBtnAlive(bool useful) {
    for (auto* b : {&refreshBtn, &stopBtn, &mapBtn, &removeCarBtn, &addWalkBtn, &hintBtn, &buildBtn})
        if (*b) (*b)->SetInteractable(useful);
}

void HomePanel::StopGame() {
    // Only the outermost pause saves the state. A second one would find time scale 0 and isStop
    // true, the first one's own values, and restoring those would leave the game frozen.
    if (pauseDepth_++ == 0) {
        foundTimeScale_ = GetWorld().time.timeScale;
        foundStop_ = isStop;
    }
    GetWorld().time.timeScale = 0;
    isStop = true;
}

void HomePanel::NextGame() {
    // A call without a matching StopGame is ignored, so the depth cannot fall below 0. With two
    // pauses open the first call only lowers the depth to 1, and the second restores the saved
    // state.
    if (pauseDepth_ == 0 || --pauseDepth_ > 0) return;
    GetWorld().time.timeScale = foundTimeScale_;
    isStop = foundStop_;
}

HomePanel::PauseHold HomePanel::HoldPause() {
    PauseHold hold;
    // With no HUD the hold stays empty, and releasing it does nothing.
    if (!Instance) return hold;
    Instance->StopGame();
    hold.hud_ = Instance;
    return hold;
}

HomePanel::PauseHold::PauseHold(PauseHold&& other) noexcept : hud_(other.hud_) {
    // The source is emptied so that one StopGame is answered by one NextGame.
    other.hud_.Reset();
}

HomePanel::PauseHold& HomePanel::PauseHold::operator=(PauseHold&& other) noexcept {
    if (this == &other) return *this;
    // The pause held so far is given back first. An incoming hold on the same HUD keeps the depth
    // above 0 meanwhile, so the game does not start up in between.
    Release();
    hud_ = other.hud_;
    other.hud_.Reset();
    return *this;
}

HomePanel::PauseHold& HomePanel::PauseHold::operator=(const PauseHold& other) {
    // A copy takes over no pause: this hold gives up its own and ends empty, while the other keeps
    // the one it counted.
    if (this != &other) Release();
    return *this;
}

void HomePanel::PauseHold::Release() {
    HomePanel* hud = hud_.Get();
    // Emptied before NextGame, so a second Release does nothing. A HUD already destroyed reads as
    // null and is left alone.
    hud_.Reset();
    if (hud) hud->NextGame();
}

void HomePanel::HideDown() {
    DataMgr* data = App::DataMgr();
    // Shows the item row as well as hiding it: it is off only for a level that maps to 1, and on
    // when there is no player data.
    SetActive(downPanel.Get(), !data || DontDestroy::CalculateLoadedLevel(data->GetPlayLevel(), 2) != 1);
}

qe::Routine HomePanel::BuildPulse() {
    SetActive(buildRedPoint.Get(), true);
    float step = kPulseGrow;
    for (;;) {
        co_await qe::WaitSeconds(kPulseStep);
        // The button may have been destroyed during the wait.
        if (!buildBtn) co_return;
        qe::Transform& t = buildBtn->GetObject().transform();
        // Works from the present scale, so a pulse that was stopped and started again goes on from
        // the size it had. The direction turns only after a bound is passed, so the scale
        // overshoots it by less than one step.
        float s = t.LocalScale().x + step;
        t.SetLocalScale({s, s, s});
        if (s > kPulseHigh)
            step = -kPulseGrow;
        else if (s < kPulseLow)
            step = kPulseGrow;
    }
}

void HomePanel::CheckCoinEnoughUpBuild() {
    DataMgr* data = App::DataMgr();
    // The level alone decides here; no coin count is read.
    if (!data || data->GetLevel() < kBuildLevel) return;
    buildCor.Stop();
    buildCor = StartRoutine(BuildPulse());
    // Keeps BuildGuide from hiding the red point when its delay runs out.
    showGuideRed = true;
}

void HomePanel::StopBuildBtnChange() {
    if (!buildCor.Running()) return;
    showGuideRed = false;
    SetActive(buildRedPoint.Get(), false);
    buildCor.Stop();
}

void HomePanel::CheckBuildGuide() {
    StartRoutine(BuildGuide());
}

qe::Routine HomePanel::BuildGuide() {
    co_await qe::WaitSeconds(kGuideDelay);
    DataMgr* data = App::DataMgr();
    // For whole levels this is the same bound as the one in OpenBuild, so the guide never points
    // at a button that is still locked.
    if (data && !data->GetBuildUsed() && data->GetLevel() > kBuildLevel - 1) {
        buildCor.Stop();
        buildCor = StartRoutine(BuildPulse());
        SetActive(m_rtGuideMask.Get(), true);
    } else if (!showGuideRed) {
        SetActive(buildRedPoint.Get(), false);
    }
}

void HomePanel::OpenBuild() {
    DataMgr* data = App::DataMgr();
    if (!data) return;
    if (data->GetLevel() < kBuildLevel) {
        PanelOpener::Tip(kBuildLocked);
        return;
    }
    // Both refusals come before anything is changed, so a tip leaves the board and the guide state
    // as they were.
    if (!PanelOpener::Ready("BuildFrontPanel")) {
        PanelOpener::Tip(PanelOpener::kComingSoon);
        return;
    }
    buildCor.Stop();
    SetActive(buildRedPoint.Get(), false);
    // Marks the city as visited, which ends the guide for later calls of BuildGuide.
    data->SetBuildUsed(true);
    // The board has to be saved before the other scene is loaded, while its cars can still be
    // read.
    SaveAllCar();
    qe::Object* curtain = PanelOpener::OpenNow("BuildFrontPanel", UIType::Pop);
    qe::World* world = &GetWorld();
    // Captures the world instead of this, so the call still works if the HUD is gone when the
    // transition runs it.
    auto toCity = [world] { world->LoadScene(kBuildScene); };
    // The transition is an optional hook that gets the curtain and the scene change; when none is
    // set, the scene loads at once.
    if (sStartBigOrSmall)
        sStartBigOrSmall(curtain, toCity);
    else
        toCity();
}

void HomePanel::SaveAllCar() {
    DataMgr* data = App::DataMgr();
    if (!data) return;
    int otherWalk = 0;
    data->SetSaveTempCars(LevelControl::Current().GetAllInParkMoveData(otherWalk));
    data->tempTime = nowTime;
    // The amount reported along with the car data is added to the steps left: 5 left and 2
    // reported are saved as 7.
    data->tempWalk = nowWalk + otherWalk;
    // No car left to save means the level is cleared, so the player comes back to the next one.
    // The test reads the list stored above and has to follow it.
    if (data->GetSaveTempCars().empty()) data->SetLevel(data->GetLevel() + 1);
    data->SetSaveTemp(true);
}

void HomePanel::Btn_GuideMask() {
    // The mask lies over the build button while the guide shows, so it plays the sound and passes
    // the click on itself.
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    OpenBuild();
}

void HomePanel::OpenItem(const std::string& key) {
    PanelOpener::Open(key, UIType::Pop, [](qe::Object* screen) {
        // Centres the screen on its anchor before the HUD is hidden behind it.
        if (auto* r = RectOf(screen)) r->SetAnchoredPosition({0, 0});
        HideHome(true);
    });
}

void HomePanel::Btn_AddTime() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    OpenItem("ItemAddTimePop");
}

void HomePanel::Btn_FreeCoin() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    PanelOpener::Open("AddCoinPanel", UIType::Pop);
}

void HomePanel::Btn_DailyTask() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayBtnSound();
    PanelOpener::Open("DailyTask", UIType::Pop);
}

void HomePanel::ShowRankLayer() {
    if (PreventQuickTwiceClick(kDialogGuard)) return;
    PanelOpener::Open("rk_RankLayer", UIType::Pop);
}

void HomePanel::ShowUserInfoDialog() {
    if (PreventQuickTwiceClick(kDialogGuard)) return;
    PanelOpener::Open("rk_UserInfoDialog", UIType::Pop);
}

bool HomePanel::PreventQuickTwiceClick(float seconds) {
    if (_bLoadingUI) return true;
    // The timer that clears the flag belongs to DontDestroy; without it the guard is not set, as
    // nothing would lift it again.
    if (!DontDestroy::Instance) return false;
    _bLoadingUI = true;
    qe::Ref<HomePanel> self(this);
    // True tells the caller to drop the click. The first click gets false and sets the guard for
    // the given seconds.
    DontDestroy::Instance->DelayCall(seconds, [self] {
        if (self) self->_bLoadingUI = false;
    });
    return false;
}

void HomePanel::Btn_FrontLevel() {
    DataMgr* data = App::DataMgr();
    // The data test comes first, so a click that can do nothing does not set the guard.
    if (!data || PreventQuickTwiceClick(kLevelGuard)) return;
    // Wraps around: from level 1 it goes to the last level.
    data->SetLevel(data->GetLevel() == 1 ? App::MaxLevel : data->GetLevel() - 1);
    LevelControl::Current().RefreshLevel();
}

void HomePanel::Btn_AfterLevel() {
    DataMgr* data = App::DataMgr();
    if (!data || PreventQuickTwiceClick(kLevelGuard)) return;
    // Unlocks the level about to be entered, so it runs before SetLevel: from level 7 both lines
    // mean 8, while afterwards the same sum would give 9.
    if (App* app = App::Instance()) app->CheckAndUnLockLevelSome(data->GetLevel() + 1);
    data->SetLevel(data->GetLevel() + 1);
    LevelControl::Current().RefreshLevel();
}
