// A building of the city raised from a free plot to its last stage through the upgrade panel, in a small
// city under the puzzle scene's canvas: coins, stored states, what the building shows, toasts and the
// hand-over to the ribbon cutting.
#include "game/city/BuildExpress.h"
#include "game/city/BuildItem.h"
#include "game/city/BuildMgr.h"
#include "game/city/BuildUpPanel.h"
#include "game/hud/HudScene.h"
#include "game/meta/AddCoinPanel.h"
#include "game/resources/AssetRefMgrString.h"
#include "game/resources/ManualCache.h"
#include "game/resources/ResCache.h"
#include "game/traffic/Express.h"

namespace {

// Puts a city on top of HudScene. The manager's three hooks write to moves, control and ribbons,
// so a test can read what the camera and the ribbon cutting would have been told. OpenCity()
// builds from the player data as it stands, so coins, level and building states are set before it
// is called.
class BuildPurchase : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        LevelControl::Instance = nullptr;
        place = world.CreateObject("CityPlace");
        // At level 16 building 3 passes its level condition and building 8 does not; the tap test
        // asserts both before it relies on them.
        Data().SetLevel(16);
    }
    void TearDown() override {
        // The manager holds the place object and the scene's resource and UI managers, so it goes
        // before HudScene takes those down.
        mgr.reset();
        HudScene::TearDown();
    }

    /// The city of the player's current data, built with every stage model and plot loaded.
    void OpenCity() {
        mgr = std::make_shared<BuildMgr>(BuildMgr::Scene{place, App::GetResMgr(), App::GetUIMgr()}, Data());
        // The hooks are set before Init because opening a city already sends the camera to the
        // next building.
        mgr->hooks.moveTo = [this](qe::Vec3 p) { moves.push_back(p); };
        mgr->hooks.setControl = [this](bool on) { control.push_back(on); };
        mgr->hooks.cutRibbon = [this](int id) { ribbons.push_back(id); };
        mgr->Init();
        // The city is ready once each building shows either its plot or a model, and an empty
        // dictionary does not count as ready. A failed ASSERT in here leaves this helper but not
        // the test that called it.
        ASSERT_TRUE(run.Until(
            [this] {
                for (auto& [id, item] : mgr->nowBuildUseObjDic)
                    if (!item || !(item->lockFloor || item->activeObj)) return false;
                return !mgr->nowBuildUseObjDic.empty();
            },
            3));
    }
    // Null when no city is open or when the open city has no building with this id.
    BuildItem* Item(int id) const { return mgr ? mgr->GetBuildItem(id) : nullptr; }
    const BuildData& Build(int id) { return *Data().GetBuildDataById(id); }
    /// Taps building `id` and waits for its upgrade panel.
    BuildUpPanel* OpenPanel(int id) {
        run.Seconds(1);  // past the double-tap guard
        Item(id)->BeClicked();
        // A timeout is not reported here. The result can then be null, which is why the callers
        // check it.
        run.Until([] { return BuildUpPanel::Instance && BuildUpPanel::Instance->IsActiveAndEnabled(); }, 3);
        run.Frames(2);
        return BuildUpPanel::Instance;
    }
    void WaitIdle(BuildUpPanel* panel) {
        // The panel can be destroyed while this waits, as it is after the last stage. The
        // reference then turns empty, and that counts as idle too.
        qe::Ref<BuildUpPanel> ref(panel);
        ASSERT_TRUE(run.Until([ref] { return !ref || !ref->isUp; }, 3));
    }
    // Counts direct children by the start of their name, since clones carry a suffix such as
    // "(Clone)". Objects already destroyed but not yet removed are left out.
    int Children(int id, std::string_view prefix) const {
        int n = 0;
        for (auto& c : Item(id)->GetObject().Children())
            if (c->IsAlive() && c->Name().starts_with(prefix)) ++n;
        return n;
    }

    qe::Object* place = nullptr;
    std::shared_ptr<BuildMgr> mgr;
    std::vector<qe::Vec3> moves;
    std::vector<bool> control;
    std::vector<int> ribbons;
};

TEST_F(BuildPurchase, AFreePlotIsRaisedToItsLastStageWithEachStagePaidOnce) {
    const BuildData& b = Build(1);
    // Exactly the price of all three stages, so a stage charged twice would leave too little for a
    // later one.
    const int total = b.cost[0] + b.cost[1] + b.cost[2];
    Data().SetCoin(total);
    OpenCity();
    // A state of -1 is a locked plot, 0 a plot that can be built on, and 1 to 3 the stage reached.
    EXPECT_EQ(Item(1)->state, 0);
    EXPECT_EQ(Item(2)->state, -1) << "building 1 comes first";
    EXPECT_FALSE(Item(1)->lockFloor->Find("LockObj")->ActiveSelf());
    EXPECT_TRUE(Item(2)->lockFloor->Find("LockObj")->ActiveSelf());
    ASSERT_FALSE(moves.empty());
    // The data's Y coordinate is the world's z; the height is fixed at 0.1.
    EXPECT_EQ(moves.back(), qe::Vec3(b.buildPosX, 0.1f, b.buildPosY)) << "the camera goes to the next plot";

    BuildUpPanel* panel = OpenPanel(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(control, (std::vector<bool>{false})) << "camera gestures off while the panel is open";
    EXPECT_EQ(panel->levelDes->text, "0/3");
    EXPECT_EQ(panel->need->text, std::to_string(b.cost[0]));
    EXPECT_TRUE(panel->needObj->ActiveSelf());
    EXPECT_FALSE(panel->noNeedObj->ActiveSelf());
    EXPECT_TRUE(panel->leftTra->ActiveSelf()) << "the ribbon over an empty plot";

    int coins = total;
    // Stage n costs cost[n - 1], and once it is built the panel shows cost[n] as the next price.
    // The slider follows the stage: a third after the first, two thirds after the second.
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        qe::Ref<BuildUpPanel> ref(panel);
        Tap(panel->buildUpBtn.Get());
        coins -= b.cost[size_t(stage - 1)];
        EXPECT_EQ(Data().GetCoin(), coins) << "paid once";
        EXPECT_EQ(Data().GetBuildStateById(1), stage);
        // Reads the stored preference itself, so the stage is known to be saved and not just held
        // in memory.
        EXPECT_EQ(PrefsFolder::Raw("BuildHousesSign1").i, stage);
        WaitIdle(panel);
        std::string model = qe::Format("build{0}_{1}", b.buildType, stage);
        // The coins and the state change at the tap, but the model is loaded afterwards and has to
        // be waited for.
        ASSERT_TRUE(run.Until([&] { return Item(1)->activeObj && Item(1)->activeObj->FindDeep(model); }, 2));
        EXPECT_EQ(Item(1)->state, stage);
        EXPECT_FALSE(Item(1)->lockSign);
        if (stage < 3) {
            // Below the last stage the same panel stays open for the next purchase.
            ASSERT_TRUE(ref);
            EXPECT_EQ(panel->levelDes->text, qe::Format("{0}/3", stage));
            EXPECT_NEAR(panel->levelSlider->FillAmount(), stage / 3.0f, 1e-4f);
            EXPECT_EQ(panel->need->text, std::to_string(b.cost[size_t(stage)]));
            EXPECT_TRUE(run.Until([this] { return bool(Item(1)->signObj); }, 2)) << "the upgrade sign";
        }
    }
    EXPECT_EQ(Data().GetCoin(), 0) << "exactly the price leaves nothing";
    // The last stage closes the panel once its effect is in, and the ribbon cutting takes over.
    ASSERT_TRUE(run.Until([] { return BuildUpPanel::Instance == nullptr; }, 3));
    EXPECT_EQ(ribbons, (std::vector<int>{1}));
    // No "true" follows the last stage: the camera gestures stay off because the ribbon cutting
    // takes over from the panel.
    EXPECT_EQ(control, (std::vector<bool>{false}));
    EXPECT_FALSE(Item(1)->signObj);
    EXPECT_TRUE(mgr->CheckHaveSets(1));
    EXPECT_EQ(Children(1, "Build3DUpEffctPre3"), 1);
    EXPECT_EQ(Children(1, "PackBuild"), 1);

    // The ribbon cutting then unlocks what building 1 opened, and the effect goes 10 s after it came.
    mgr->RefreshBuildItemForUp();
    // The hook merely recorded the ribbon cutting, so the test calls the refresh itself, and that
    // frees the plot of building 2.
    EXPECT_EQ(Item(2)->state, 0);
    EXPECT_EQ(moves.back(), qe::Vec3(Build(2).buildPosX, 0.1f, Build(2).buildPosY));
    run.Seconds(10.5f);
    EXPECT_EQ(Children(1, "Build3DUpEffctPre3"), 0);
    EXPECT_EQ(Children(1, "PackBuild"), 1);
}

TEST_F(BuildPurchase, TapsAnswerWithTheBuildingsStateAndAFinishedOneSpeaks) {
    // Puts the whole first city back to plots, so that building 1 is the only one raised.
    for (int id : Data().GetSceneBuildList(1)) Data().SetBuildState(id, 0);
    Data().SetBuildState(1, 3);
    OpenCity();
    // These conditions on the game data make sure that each tap is refused for the reason under
    // test: building 8 for its level, building 3 for building 2 alone.
    ASSERT_GE(Build(8).needLevel, Data().GetLevel());
    ASSERT_LT(Build(3).needLevel, Data().GetLevel());
    ASSERT_EQ(Build(3).needUnlockIds, (std::vector<int>{2}));
    struct Case {
        int id;
        std::string toast;
    };
    // In order, the toasts say that a given level must be passed first, that the building before
    // it is not unlocked, and that the building has reached its highest level. Building 1 comes
    // last because its tap also starts the bubble awaited after the loop.
    const Case cases[] = {
        {8, qe::Format("需要通过{0}关后解锁", Build(8).needLevel)},
        {3, "前置建筑未解锁"},  // needs building 2, still a plot
        {1, "该建筑已经达到最大等级"},
    };
    // Its stored state is 0, yet it shows as locked, because building 2 has not been raised.
    ASSERT_EQ(Item(3)->state, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        run.Seconds(1);
        Item(c.id)->BeClicked();
        run.Frames(1);
        EXPECT_EQ(Toast(), c.toast);
    }
    EXPECT_TRUE(run.Until([this] { return world.FindComponent<BuildExpress>() != nullptr; }, 2))
        << "the bubble";
    EXPECT_TRUE(run.Until([this] { return world.FindComponent<BuildExpress>() == nullptr; }, 3))
        << "it rises and goes";
}

TEST_F(BuildPurchase, TooFewCoinsSpendNothingAndASecondCloseOrUpDoesNothing) {
    const BuildData& b = Build(1);
    // One coin short of the first stage, the tightest case that must be refused.
    Data().SetCoin(b.cost[0] - 1);
    OpenCity();
    BuildUpPanel* panel = OpenPanel(1);
    ASSERT_NE(panel, nullptr);
    Tap(panel->buildUpBtn.Get());
    // The toast says that there are not enough coins.
    EXPECT_EQ(Toast(), "金币不足");
    EXPECT_EQ(Data().GetCoin(), b.cost[0] - 1);
    EXPECT_EQ(Data().GetBuildStateById(1), 0);
    ASSERT_TRUE(run.Until([] { return BuildUpPanel::Instance == nullptr; }, 2)) << "the panel closes";
    // An ordinary close gives the camera gestures back, unlike the close after the last stage.
    EXPECT_EQ(control, (std::vector<bool>{false, true}));
    auto* shop = Await<AddCoinPanel>(2);
    ASSERT_NE(shop, nullptr) << "the coin shop opens";
    shop->Btn_GiveUp();
    run.Frames(2);

    // Enough for two stages. After the first, cost[1] is still in hand, so the later Up() is
    // turned down because the panel is closing and not for lack of coins.
    Data().SetCoin(b.cost[0] + b.cost[1]);
    panel = OpenPanel(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(mgr->OpenUpPanel(2)) << "one upgrade panel at a time";
    panel->Up();
    WaitIdle(panel);
    ASSERT_EQ(Data().GetBuildStateById(1), 1);
    // Emptied so that the check below sees what this one close reports.
    control.clear();
    // All in one frame: the panel object stays until the frame ends, whatever the effect's load does.
    panel->Close();
    panel->Close();
    panel->Up();
    panel->Btn_Close();
    EXPECT_EQ(Data().GetCoin(), b.cost[1]) << "the second Up bought nothing";
    EXPECT_EQ(Data().GetBuildStateById(1), 1);
    ASSERT_TRUE(run.Until([] { return BuildUpPanel::Instance == nullptr; }, 3));
    EXPECT_EQ(control, (std::vector<bool>{true}));
    // The effect is named after the stage reached, which is 1 here. The building is not finished,
    // so no ribbon is cut either.
    EXPECT_EQ(Children(1, "Build3DUpEffctPre1"), 1) << "one effect for one close";
    EXPECT_TRUE(ribbons.empty());
}

TEST_F(BuildPurchase, AStageThatArrivesAfterANewerOneIsDropped) {
    const BuildData& b = Build(1);
    Data().SetCoin(0);
    OpenCity();
    // Stage 2's model is at hand while stage 1's still loads, so stage 1's answers last.
    bool ready = false;
    // Loads stage 2's model ahead of time. The callback writes to a local variable, so the test
    // waits for it before going on.
    ManualCache::Instance->LoadBuildCity(qe::Format("PackBuild{0}_2", b.buildType),
                                         [&](AssetRefMgrString::Asset) { ready = true; });
    ASSERT_TRUE(run.Until([&] { return ready; }, 2));
    Data().SetBuildState(1, 1);
    // No frame runs between the two refreshes, so stage 1's model is still on its way when stage 2
    // is asked for.
    mgr->RefreshBuildItemForState(1, 1);
    Data().SetBuildState(1, 2);
    mgr->RefreshBuildItemForState(1, 2);
    std::string newest = qe::Format("build{0}_2", b.buildType);
    ASSERT_TRUE(run.Until([&] { return Item(1)->activeObj && Item(1)->activeObj->FindDeep(newest); }, 3));
    // Gives stage 1's late model time to arrive; if it were accepted, a second PackBuild child
    // would show up.
    run.Seconds(1);
    EXPECT_EQ(Children(1, "PackBuild"), 1) << "only the newest stage";
    EXPECT_EQ(Children(1, "PackUnlockFloor"), 0);
    // The upgrade signs hang on a shared UI layer and not under their building, so they are
    // counted there.
    int signs = 0;
    for (auto& c : App::GetUIMgr()->deepTra->Children())
        if (c->IsAlive() && c->Name().starts_with("UpSign")) ++signs;
    EXPECT_EQ(signs, 1);
}

TEST_F(BuildPurchase, ALaterCityStartsAtItsOwnNextBuildingAndItsSignsFollowTheCoins) {
    // City 1 is finished first, and ChooseBuildScene(2) must then agree to the change.
    for (int id : Data().GetSceneBuildList(1)) Data().SetBuildState(id, 3);
    ASSERT_TRUE(Data().ChooseBuildScene(2));
    const std::vector<int> city = Data().GetSceneBuildList(2);
    ASSERT_EQ(city.front(), 13);
    Data().SetLevel(60);
    Data().SetCoin(0);
    // Area 1 of city 2 is the chain 13, 14, 15, 16; building 17 opens area 2 after 13.
    ASSERT_EQ(Build(17).needUnlockIds, (std::vector<int>{13}));
    ASSERT_LT(Build(17).needLevel, 60);
    // Buildings 13 and 14 are finished and 15 is at stage 1, which makes 15 the next to raise.
    // Building 17 is open as well because 13 is done, but the camera must still go to 15.
    for (auto [id, state] : {std::pair{13, 3}, {14, 3}, {15, 1}}) Data().SetBuildState(id, state);
    OpenCity();
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), qe::Vec3(Build(15).buildPosX, 0.1f, Build(15).buildPosY));
    EXPECT_EQ(Item(1), nullptr) << "only city 2's buildings";

    auto signName = [](const qe::Ref<qe::Object>& o) { return o ? o->Name() : std::string("none"); };
    // Building 15 is partly raised and carries an upgrade sign, while 17 is still a plot and
    // carries a waiting sign. With no coins both must come in their "Cannot" form.
    ASSERT_TRUE(run.Until([&] { return Item(15)->signObj && Item(17)->lockSign; }, 2));
    EXPECT_EQ(signName(Item(15)->signObj), "UpSignCannot(Clone)");
    EXPECT_EQ(signName(Item(17)->lockSign), "PackBuildWaitCannot(Clone)");
    Data().SetCoin(100000);
    ASSERT_TRUE(AddCoinPanel::sCoinInsteadSign) << "the coin shop's payout reaches the signs";
    // The test calls the shop's hook itself, standing in for a payout, and both signs must change
    // to their "Can" form.
    AddCoinPanel::sCoinInsteadSign();
    ASSERT_TRUE(run.Until([&] { return Item(15)->signObj && Item(17)->lockSign; }, 2));
    EXPECT_EQ(signName(Item(15)->signObj), "UpSignCan(Clone)");
    EXPECT_EQ(signName(Item(17)->lockSign), "PackBuildWaitCan(Clone)");
    int signs = 0;
    for (auto& c : App::GetUIMgr()->deepTra->Children())
        if (c->IsAlive() && c->Name().starts_with("UpSign")) ++signs;
    EXPECT_EQ(signs, 1) << "the old sign went";
    // The hook belongs to the manager, so it has to be empty once the manager is gone, or a later
    // payout would reach a dead object.
    mgr.reset();
    EXPECT_FALSE(AddCoinPanel::sCoinInsteadSign) << "let go with the city";
}

TEST_F(BuildPurchase, ABubbleGoneBeforeItsFaceArrivesTakesTheFaceWithItAndTouchesNothing) {
    Data().SetBuildState(1, 3);
    OpenCity();
    qe::Object* deep = UI().deepTra.Get();
    qe::Object& building = Item(1)->GetObject();
    auto faceKey = [](int i) { return ResCache::Instance->GetValue("ExpressWin" + std::to_string(i)); };
    // The test does not know which face the bubble will pick, so it asks about all of them.
    auto anyFaceLoading = [&] {
        for (int i = 0; i < BuildExpress::kFaces; ++i)
            if (AssetRefMgrString::Instance->IsLoading(faceKey(i))) return true;
        return false;
    };
    auto alive = [](const qe::Object& o) {
        int n = 0;
        for (auto& c : o.Children()) n += c->IsAlive();
        return n;
    };
    // The first round keeps the bubble and shows what normally happens; the second destroys it
    // while its face is still loading.
    for (bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "bubble gone first" : "bubble still there");
        // Not resident, so every face arrives a frame or more after it is asked for.
        for (int i = 0; i < BuildExpress::kFaces; ++i) AssetRefMgrString::Instance->Release(faceKey(i));
        run.Frames(2);
        // Counted before the bubble is added, so the layer can be compared with it at the end of
        // both rounds.
        const int before = alive(*deep);
        const qe::Vec3 buildingAt = building.transform().Position();
        qe::Object* bubble = world.CreateObject("MaxLevelExpressLeft1");
        bubble->SetParent(deep, false);
        bubble->AddComponent<qe::RectTransform>();
        qe::Ref<qe::Object> ref(bubble);
        bubble->AddComponent<BuildExpress>()->StartMove(&building, true);
        ASSERT_TRUE(anyFaceLoading()) << "the face is on its way";
        // Destroyed after the face was asked for, so the answer comes when its bubble no longer
        // exists.
        if (gone) world.Destroy(bubble);
        ASSERT_TRUE(run.Until([&] { return !anyFaceLoading(); }, 2)) << "the face arrived";
        run.Frames(2);
        std::vector<Express*> faces;
        for (Express* f : deep->GetComponentsInChildren<Express>(true))
            if (f->GetObject().IsAlive()) faces.push_back(f);
        // Holds in both rounds: the building is what the bubble was started on, and an arriving
        // face must not move it.
        EXPECT_EQ(building.transform().Position(), buildingAt);
        if (gone) {
            EXPECT_TRUE(faces.empty()) << "released as it came";
            EXPECT_EQ(alive(*deep), before) << "nothing left on the layer";
            continue;
        }
        ASSERT_TRUE(ref);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(faces[0]->GetObject().Parent(), bubble) << "inside the bubble";
        // Just the Express component is switched off; the graphics checked below must stay on, or
        // the face would not be seen.
        EXPECT_FALSE(faces[0]->Enabled()) << "the face does not chase a car of its own";
        for (qe::Graphic* g : faces[0]->GetObject().GetComponentsInChildren<qe::Graphic>(true))
            EXPECT_TRUE(g->Enabled()) << g->GetObject().Name();
        // One more than before is the bubble itself, because the face sits inside it and is no
        // direct child of the layer.
        EXPECT_EQ(alive(*deep), before + 1);
        // Clears the layer, so that the second round starts without a bubble or a face.
        world.Destroy(bubble);
        run.Frames(1);
    }
}

}  // namespace
