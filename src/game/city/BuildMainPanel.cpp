/*
 * Wires the city HUD's buttons and coin text, keeps cars and birds coming, and plays the
 * celebrations of finished buildings. Templates arrive through Produce, whose callback runs only
 * if the panel and the mount outlived the load. CutRibbon starts the chain: scissors, then a
 * balloon and, when the area is complete, AreaCelebration, which moves the camera and leads
 * through LineMove to Parade. Parade ends with BuildMgr::RefreshBuildItemForUp, so new plots
 * unlock after the show. Objects that may vanish during a load or a wait are held as qe::Ref and
 * tested again before use.
 */
#include "game/city/BuildMainPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "game/city/BalloonControl.h"
#include "game/city/BirdControl.h"
#include "game/city/BuildApp.h"
#include "game/city/BuildCarRun.h"
#include "game/city/BuildItem.h"
#include "game/city/BuildMgr.h"
#include "game/city/CutRibbonControl.h"
#include "game/city/MyController.h"
#include "game/data/DataMgr.h"
#include "game/hud/PanelHelpers.h"
#include "game/hud/PanelOpener.h"
#include "game/online/MyHttp.h"
#include "game/platform/MyAndroid.h"
#include "game/platform/SoundMgr.h"
#include "game/platform/UMengReport.h"
#include "game/resources/ManualCache.h"
#include "game/resources/ResCache.h"
#include "game/resources/ResMgr.h"
#include "game/shell/EventMgr.h"
#include "game/shell/LaterDestroy.h"
#include "game/shell/MyLog.h"
#include "game/ui/UIExtend.h"
#include "game/ui/UIMgr.h"

namespace {

qe::Button* ButtonOf(qe::Object* o) {
    return o ? o->GetComponent<qe::Button>() : nullptr;
}

qe::Text* TextOf(qe::Object* o) {
    return o ? o->GetComponent<qe::Text>() : nullptr;
}

void SetAnchoredY(qe::Object* o, float y) {
    if (auto* r = o ? o->GetComponent<qe::RectTransform>() : nullptr)
        r->SetAnchoredPosition({r->AnchoredPosition().x, y});
}

/// Loads a catalogued template and hands over a new instance of it under `parent`, while `owner` lives.
void Produce(const std::string& name, qe::Object* parent, qe::Ref<qe::Component> owner,
             std::function<void(qe::Object&)> made) {
    ResMgr* res = BuildApp::GetResMgr();
    if (!res || !parent) return;
    // The load may finish after the mount has been destroyed, so the callback keeps a handle it
    // can test, not the raw pointer.
    qe::Ref<qe::Object> mount(parent);
    res->AsyncLoad(name, [mount, owner, made = std::move(made)](AssetRefMgrString::Asset a) {
        auto tpl = std::dynamic_pointer_cast<const qe::TemplateAsset>(a);
        // If anything has gone by now, or the asset is no template, the request is dropped: `made`
        // is not called, so whatever the caller chained to it does not happen either.
        if (!owner || !mount || !tpl || !tpl->root) return;
        qe::Object* o = mount->GetWorld()->Instantiate(*tpl->root, mount.Get());
        // The reset comes before `made`, which can then override it: cars set their own scale,
        // turn and lane position, the fireworks their centre.
        o->transform().SetLocalScale({1, 1, 1});
        o->transform().SetLocalRotation(qe::Quat(1, 0, 0, 0));
        o->transform().SetLocalPosition({0, 0, 0});
        made(*o);
    });
}

bool Catalogued(const std::string& name) {
    return ResCache::Instance && ResCache::Instance->Contains(name);
}

/// The screen marks of a celebration are placed from the screen's bottom-left corner.
void AnchorBottomLeft(qe::Object& o) {
    if (auto* rect = o.GetComponent<qe::RectTransform>()) rect->SetAnchors({0, 0}, {0, 0});
}

}  // namespace

void BuildMainPanel::OnCreate() {
    Instance = this;
    qe::Object& root = GetObject();
    returnBtn = ButtonOf(root.FindDeep("ReturnBtn"));
    changeBtn = ButtonOf(root.FindDeep("ChangeBtn"));
    coinBtn = ButtonOf(root.FindDeep("CoinBtn"));
    buildDes = TextOf(root.Find("NameBar/Name"));
    coinNums = TextOf(root.Find("CoinBtn/Nums"));
    qe::Ref<BuildMainPanel> self(this);
    // The listener is kept in a member because Unlisten has to hand the same one to
    // RemoveListener.
    coinListener_ = Event::Listener([self] {
        if (self) self->RefreshCoin();
    });
    EventMgr::Instance().AddListener(kCoinEvent, coinListener_);
    UIExtend::Excute(changeBtn.Get(), [self] {
        if (self) self->OpenSelect();
    });
    UIExtend::Excute(returnBtn.Get(), [self] {
        if (self) self->ReturnToPuzzle();
    });
    UIExtend::Excute(coinBtn.Get(), [self] {
        if (self) self->OpenCoinShop();
    });
}

void BuildMainPanel::OnDestroy() {
    Unlisten();
    // Clears the pointer only while it still names this panel; a newer panel that took it over in
    // OnCreate keeps it.
    if (Instance == this) Instance = nullptr;
}

// Called on leaving and again from OnDestroy, so a panel destroyed by another route also stops
// listening.
void BuildMainPanel::Unlisten() {
    if (EventMgr::Instance().HasKey(kCoinEvent))
        EventMgr::Instance().RemoveListener(kCoinEvent, coinListener_);
    coinListener_ = {};
}

void BuildMainPanel::OnStart() {
    GetWorld().time.timeScale = 1;
    DataMgr* data = BuildApp::DataMgr();
    if (data && !data->GetBuildGuide() && PanelOpener::Ready("GuidePanel"))
        PanelOpener::Open("GuidePanel", UIType::Pop);
    RefreshCoin();
    // The bar is lowered by the distance the platform reports: 40 gives -60 - 40 = -100. The four
    // elements get this y and keep their own x.
    float y = kBarY - MyAndroid::GetWXExitBottomDistanceTop();
    qe::Object& root = GetObject();
    for (const char* name : {"NameBar", "ReturnBtn", "CoinBtn", "ChangeBtn"})
        SetAnchoredY(root.Find(name), y);
    // Cities count from 1 and the array from 0, so city 3 shows allPlaceName[2]. Without data the
    // first name is used; a number outside 1 to 7 leaves the label as it was.
    int city = data ? data->GetBuildSceneId() : 1;
    if (buildDes && city >= 1 && city <= int(allPlaceName.size()))
        buildDes->text = allPlaceName[size_t(city - 1)];
    // Each lane starts with its own random count; left at zero, all six would send a car on the
    // first tick.
    for (int& t : runUpTime) t = RandomDelay();
    for (int& t : runDownTime) t = RandomDelay();
    StartRoutine(CarTraffic());
    StartRoutine(Birds());
}

int BuildMainPanel::RandomDelay() {
    return PanelHelpers::RandomInt(kMinCarDelay, kMaxCarDelay + 1);
}

void BuildMainPanel::RefreshCoin() {
    if (DataMgr* data = BuildApp::DataMgr(); data && coinNums)
        coinNums->text = std::to_string(data->GetCoin());
}

void BuildMainPanel::OpenSelect() {
    PanelOpener::Open("BuildSelectPanel", UIType::Panel);
}

void BuildMainPanel::OpenCoinShop() {
    PanelOpener::Open("AddCoinPanel", UIType::Pop);
}

void BuildMainPanel::ReturnToPuzzle() {
    // leaving_ is never reset, so repeated taps cannot upload the data or load the scene twice.
    if (leaving_) return;
    leaving_ = true;
    if (MyHttp::Instance) MyHttp::Instance->UploadGameData(0);
    Unlisten();
    GetWorld().LoadScene(kMainScene);
    if (ManualCache::Instance) ManualCache::Instance->ReleaseBuildCityRes();
}

// Counts every lane down once a second. A lane that starts at 10 is first decremented after 1 s,
// reaches 0 on its tenth tick at about 10 s, sends a car and draws a new delay.
qe::Routine BuildMainPanel::CarTraffic() {
    co_await qe::WaitSeconds(1);
    for (;;) {
        for (size_t i = 0; i < runUpTime.size(); ++i)
            if (--runUpTime[i] <= 0) {
                runUpTime[i] = RandomDelay();
                ProduceCar(runUpCarStartPos[i], true);
            }
        for (size_t i = 0; i < runDownTime.size(); ++i)
            if (--runDownTime[i] <= 0) {
                runDownTime[i] = RandomDelay();
                ProduceCar(runDownCarStartPos[i], false);
            }
        co_await qe::WaitSeconds(1);
    }
}

void BuildMainPanel::ProduceCar(qe::Vec3 start, bool north) {
    std::string name = "BuildRunCar" + std::to_string(PanelHelpers::RandomInt(0, kCarModels));
    Produce(name, BuildApp::place, qe::Ref<qe::Component>(this), [start, north](qe::Object& car) {
        car.transform().SetLocalScale({kCarScale, kCarScale, kCarScale});
        // Up lanes start at z -57.9 and down lanes at z 127.8; the half turn makes the two
        // directions face opposite ways.
        car.transform().SetLocalRotation(qe::FromEuler({0, north ? 0.0f : 180.0f, 0}));
        car.transform().SetLocalPosition(start);
        // A template that already carries the component keeps it; adding another would leave two
        // of them driving one car.
        auto* run = car.GetComponent<BuildCarRun>();
        if (!run) run = car.AddComponent<BuildCarRun>();
        run->CarToMove(north);
    });
}

// The first bird is requested at once, the following ones at 15 s intervals.
qe::Routine BuildMainPanel::Birds() {
    for (;;) {
        ProduceBird();
        co_await qe::WaitSeconds(produceBirdTime);
    }
}

void BuildMainPanel::ProduceBird() {
    Produce("FlyBird", BuildApp::place, qe::Ref<qe::Component>(this), [](qe::Object& bird) {
        auto* fly = bird.GetComponent<BirdControl>();
        if (!fly) fly = bird.AddComponent<BirdControl>();
        fly->RandomStart();
    });
}

// Everything after the building lookup hangs on the scissors: the sound, the balloon and the area
// celebration start in their callback, so none of them runs if the scissors do not arrive.
void BuildMainPanel::CutRibbon(int id) {
    BuildMgr* mgr = BuildApp::GetBuildMgr();
    BuildItem* item = mgr ? mgr->GetBuildItem(id) : nullptr;
    if (!item) return;
    qe::Ref<BuildItem> building(item);
    qe::Ref<BuildMainPanel> self(this);
    // `self` needs no test in the callback, since Produce has already checked the same panel as
    // owner. The building has its own handle and may be gone, in which case SetData receives null.
    Produce(kScissors, &GetObject(), qe::Ref<qe::Component>(this),
            [self, building, id](qe::Object& scissors) {
                if (SoundMgr::Instance) SoundMgr::Instance->PlayGetAward();
                AnchorBottomLeft(scissors);
                auto* control = scissors.GetComponent<CutRibbonControl>();
                if (!control) control = scissors.AddComponent<CutRibbonControl>();
                control->SetData(building ? &building->GetObject() : nullptr);
                BuildMgr* mgr = BuildApp::GetBuildMgr();
                // Read when the scissors arrive, not when CutRibbon was called, so it reflects the
                // states of the area's other buildings at that moment.
                bool areaDone = mgr && mgr->CheckSelfAreaFinalUnlock(id);
                if (areaDone) self->AreaCelebration(id);
                self->ShowBalloon(id);
                // The wait runs on the panel, not on the scissors, so areaDone still reaches
                // CutRibbonControl::Finish if they vanish early.
                self->StartRoutine(self->Scissors(qe::Ref<CutRibbonControl>(control), areaDone));
            });
}

void BuildMainPanel::AreaCelebration(int id) {
    DataMgr* data = BuildApp::DataMgr();
    const BuildData* record = data ? data->GetBuildDataById(id) : nullptr;
    if (!record) return;
    if (SoundMgr::Instance) SoundMgr::Instance->PlayTableFull();
    UMengReport::UnlockCityBuild(record->belong, record->areaId);
    qe::Vec3 centre = data->GetAreaPos(record->areaId);
    MyController* cam = MyController::Instance;
    // Without a camera controller the sound and the report have already gone out, but neither
    // parade nor fireworks follow.
    if (!cam) return;
    cam->MoveTo(centre);
    qe::Ref<BuildMainPanel> self(this);
    cam->CameraScale(kAreaZoomSeconds, [self, id, centre] {
        // The manager is looked up anew and the panel tested, because either may have gone since
        // the zoom was requested.
        BuildMgr* mgr = BuildApp::GetBuildMgr();
        if (!self || !mgr) return;
        self->LineMove(mgr->AreaOtherScaleChange(id));
        Produce(kAreaFire, BuildApp::place, qe::Ref<qe::Component>(self.Get()), [centre](qe::Object& fire) {
            // The fireworks hang under the placement root, so `centre` is applied as a local
            // position there.
            fire.transform().SetLocalPosition(centre);
            fire.AddComponent<LaterDestroy>()->SetLaterTime(kFireSeconds);
        });
    });
}

void BuildMainPanel::ShowBalloon(int id) {
    DataMgr* data = BuildApp::DataMgr();
    const BuildData* record = data ? data->GetBuildDataById(id) : nullptr;
    UIMgr* ui = BuildApp::GetUIMgr();
    BuildMgr* mgr = BuildApp::GetBuildMgr();
    BuildItem* item = mgr ? mgr->GetBuildItem(id) : nullptr;
    if (!record || !ui || !item) return;
    // The record's lock type picks the variant: type 2 asks for Balloom2DEffect2.
    std::string name = kBalloon + std::to_string(record->buildLockType);
    if (!Catalogued(name)) {
        MyLog::Error(qe::Format("===> 没有气球 {0}", name));
        return;
    }
    qe::Ref<qe::Object> building(&item->GetObject());
    ui->AsyncLoadUIPopRes(name, UIType::Deep, [building](qe::Object* balloon) {
        if (!balloon) return;
        // Balloons for a building that went meanwhile would float over nothing.
        if (!building) {
            balloon->GetWorld()->Destroy(balloon);
            return;
        }
        balloon->transform().SetLocalPosition({0, 0, 0});
        AnchorBottomLeft(*balloon);
        auto* control = balloon->GetComponent<BalloonControl>();
        if (!control) control = balloon->AddComponent<BalloonControl>();
        control->SetData(building.Get());
    });
}

qe::Routine BuildMainPanel::Scissors(qe::Ref<CutRibbonControl> scissors, bool areaDone) {
    co_await qe::WaitSeconds(kScissorsSeconds);
    if (scissors)
        scissors->DestroySelf(areaDone);
    else
        CutRibbonControl::Finish(areaDone);
}

// The raw pointers become handles at once, because the parade spans several waits and a building
// may be destroyed during any of them.
void BuildMainPanel::LineMove(std::deque<BuildItem*> queue) {
    std::deque<qe::Ref<BuildItem>> items;
    for (BuildItem* b : queue) items.emplace_back(b);
    StartRoutine(Parade(std::move(items)));
}

// Four buildings take 4 × 0.2 = 0.8 s and the ribbon stays 1.6 s, so the unlocks come about 2.4 s
// after the start. An empty queue goes straight to the ribbon; a building that has gone still uses
// up its 0.2 s.
qe::Routine BuildMainPanel::Parade(std::deque<qe::Ref<BuildItem>> queue) {
    while (!queue.empty()) {
        co_await qe::WaitSeconds(kParadeStep);
        qe::Ref<BuildItem> next = queue.front();
        queue.pop_front();
        if (next) next->LaterScaleEvent({});
    }
    if (SoundMgr::Instance) SoundMgr::Instance->PlayCaidai();
    PanelOpener::OpenNow(kRibbon, UIType::Panel);
    co_await qe::WaitSeconds(kRibbonSeconds);
    if (UIMgr* ui = BuildApp::GetUIMgr()) ui->Close(kRibbon);
    // Comes after the overlay is closed, because unlocking may send the camera to another
    // building.
    if (BuildMgr* mgr = BuildApp::GetBuildMgr()) mgr->RefreshBuildItemForUp();
}
