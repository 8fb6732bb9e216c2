/*
 * Plays the skin screen inside a running level and follows a skin from the tap to the stored
 * unlock, the current index, the item states on the page and the models under the cars. Coins and
 * shares unlock during the tap, while a video skin waits until VideoWatched delivers the answer,
 * which may come after the screen has closed. Level skins ignore taps and are unlocked by passing
 * levels; the last test follows one through the win screen and its pop. Another test checks that a
 * pop-up panel pauses the level only once it has been open long enough, and gives the pause back
 * when closed.
 */
#include "game/meta/NewSkinPanel.h"

#include "game/hud/HudScene.h"
#include "game/hud/PanelOpener.h"
#include "game/hud/WinPanel.h"
#include "game/level/LevelMgr.h"
#include "game/meta/AddCoinPanel.h"
#include "game/meta/DailyTask.h"
#include "game/meta/SkinGetPop.h"
#include "game/meta/SkinItem.h"
#include "game/meta/TabContent.h"
#include "game/resources/SpriteRes.h"
#include "game/traffic/Car.h"

namespace {

// The shipped car skins: 0 and 1 by level (0 and 5), 2 for 1000 coins, 3 for a video.
constexpr int kLevelCar = 1;
constexpr int kCoinCar = 2;
// The coin test uses this price and one coin less, so it has to match what the shipped skin costs.
constexpr int kCoinPrice = 1000;
constexpr int kVideoCar = 3;

class SkinScreen : public HudScene {
protected:
    NewSkinPanel* Open() {
        Tap(home->skinBtn.Get());
        NewSkinPanel* panel = Await<NewSkinPanel>();
        // Runs past the end of the pop before handing the panel out. The wait also happens when no
        // panel came, and the null goes back to the caller to assert on.
        run.Seconds(NewSkinPanel::kPopSeconds + 0.1f);
        return panel;
    }
    // The id is the item's position on the car page. An id past the end throws instead of reading
    // outside the list.
    SkinItem* Car(NewSkinPanel* panel, int id) { return panel->m_CarContent->m_items.at(size_t(id)).Get(); }
    std::vector<ItemState> States(TabContent* page) {
        std::vector<ItemState> out;
        for (auto& item : page->m_items) out.push_back(item->m_State);
        return out;
    }
    /// The model under every car of the running level, by name.
    std::vector<std::string> CarModels() {
        std::vector<std::string> names;
        // Empty entries and cars without the model holder are skipped. Children that are no longer
        // alive are left out too, so a model that has just been replaced does not count as worn.
        for (auto& car : App::GetLevelMgr()->canRemoveList)
            if (qe::Object* real = car ? car->GetObject().FindDeep(Car::kRealCar) : nullptr)
                for (const auto& m : real->Children())
                    if (m->IsAlive()) names.push_back(m->Name());
        return names;
    }
    void ExpectCarsWear(int skin) {
        // A few frames pass first, so that the new models are in place when their names are read.
        run.Frames(3);
        std::vector<std::string> models = CarModels();
        // With no models the loop below would check nothing and the test would pass.
        ASSERT_FALSE(models.empty());
        // Model names count from 1 and skins from 0, so skin 2 has to appear as "Car3(Clone)". The
        // "(Clone)" ending matters: a bare "Car1" would also be found in "Car10(Clone)".
        for (const std::string& m : models)
            EXPECT_NE(m.find("Car" + std::to_string(skin + 1) + "(Clone)"), std::string::npos) << m;
    }
};

TEST_F(SkinScreen, AFreshPlayerSeesTheFirstSkinOfEachKindSelectedAndTheCarPageAlone) {
    NewSkinPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(HudHidden());
    for (TabContent* page :
         {panel->m_CarContent.Get(), panel->m_PersonContent.Get(), panel->m_ParticleContent.Get()}) {
        // Each page is expected to hold exactly ten items, with the first one unlocked and
        // selected and the other nine locked.
        std::vector<ItemState> want(10, ItemState::Locked);
        want[0] = ItemState::UnlockAndSelected;
        EXPECT_EQ(States(page), want) << page->GetObject().Name();
    }
    EXPECT_EQ(Car(panel, 0)->m_ImgBg->sprite, SpriteRes::Instance->sp_SkinItemSelectedBg);
    EXPECT_EQ(Car(panel, 1)->m_ImgBg->sprite, SpriteRes::Instance->sp_SkinItemUnSelectedBg);
    // The selected skin hides its unlock hint, while a locked one shows what it costs or needs.
    EXPECT_FALSE(Car(panel, 0)->m_ObjInfo->ActiveSelf());
    EXPECT_TRUE(Car(panel, 1)->m_ObjInfo->ActiveSelf());
    EXPECT_EQ(Car(panel, kLevelCar)->m_lbText->text, "0/5") << "levels passed of the level needed";
    EXPECT_EQ(Car(panel, kCoinCar)->m_lbText->text, "1000");
    EXPECT_EQ(panel->m_coinNums->text, std::to_string(Data().GetCoin()));

    EXPECT_TRUE(panel->m_objContentCar->ActiveSelf());
    EXPECT_FALSE(panel->m_objContentPerson->ActiveSelf());
    Tap(panel->m_BtnTabParticle.Get());
    EXPECT_EQ(panel->m_TabIndex, 2);
    EXPECT_FALSE(panel->m_objContentCar->ActiveSelf());
    EXPECT_TRUE(panel->m_objContentParticle->ActiveSelf());
    // The particle page has index 2, so 3 is the first index past it. It has to be logged as an
    // error and leave the current page showing.
    panel->ShowTab(3);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "error tabIndex:3"), 1);
    EXPECT_TRUE(panel->m_objContentParticle->ActiveSelf()) << "a bad page leaves the shown one";
}

TEST_F(SkinScreen, CoinsUnlockAtTheExactPriceAndOneCoinShortSpendsNothing) {
    // The short amount, 999, has to come first: it leaves the skin locked for the round with 1000.
    // In the other order the skin would already be unlocked in the second round.
    for (int coins : {kCoinPrice - 1, kCoinPrice}) {
        SCOPED_TRACE(coins);
        Data().SetCoin(coins);
        NewSkinPanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        Tap(Car(panel, kCoinCar)->GetObject().GetComponent<qe::Button>());
        bool enough = coins >= kCoinPrice;
        EXPECT_EQ(Data().IsUnlocked(SkinType::Car, kCoinCar), enough);
        // 1000 coins pay the price and leave 0; 999 stay untouched.
        EXPECT_EQ(Data().GetCoin(), enough ? 0 : coins);
        EXPECT_EQ(Data().CarIndex(), enough ? kCoinCar : 0);
        EXPECT_EQ(Car(panel, kCoinCar)->m_State, enough ? ItemState::UnlockAndSelected : ItemState::Locked);
        EXPECT_EQ(panel->m_coinNums->text, std::to_string(Data().GetCoin())) << "the coin event redraws";
        if (enough) {
            EXPECT_EQ(Car(panel, 0)->m_State, ItemState::UnlockButUnSelected);
            ExpectCarsWear(kCoinCar);
        } else {
            // Too few coins lead to the shop instead of a purchase. It is given up again so that
            // the round can go on to close the skin screen.
            AddCoinPanel* shop = Await<AddCoinPanel>();
            ASSERT_NE(shop, nullptr) << "the coin shop opens";
            run.Seconds(0.5f);
            Tap(shop->giveUpBtn.Get());
            ASSERT_EQ(Find<AddCoinPanel>(), nullptr);
        }
        Tap(panel->m_BtnBack.Get());
        EXPECT_EQ(Find<NewSkinPanel>(), nullptr);
        EXPECT_FALSE(HudHidden());
    }
}

TEST_F(SkinScreen, TapsSelectUnlockedSkinsForFreeAndLeaveLevelSkinsLocked) {
    // Unlocks without selecting, and before the screen opens, so the item is first drawn as
    // unlocked but not selected.
    Data().Unlock(SkinType::Car, kCoinCar);
    int coins = Data().GetCoin();
    NewSkinPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Car(panel, kCoinCar)->m_State, ItemState::UnlockButUnSelected);

    Tap(Car(panel, kLevelCar)->GetObject().GetComponent<qe::Button>());
    EXPECT_FALSE(Data().IsUnlocked(SkinType::Car, kLevelCar)) << "only passing levels unlocks it";
    // Tapping the skin already in use is harmless: the index stays 0.
    Tap(Car(panel, 0)->GetObject().GetComponent<qe::Button>());
    EXPECT_EQ(Data().CarIndex(), 0);

    Tap(Car(panel, kCoinCar)->GetObject().GetComponent<qe::Button>());
    EXPECT_EQ(Data().CarIndex(), kCoinCar);
    EXPECT_EQ(Data().GetCoin(), coins) << "an unlocked skin costs nothing";
    EXPECT_EQ(Car(panel, kCoinCar)->m_State, ItemState::UnlockAndSelected);
    EXPECT_EQ(Car(panel, 0)->m_State, ItemState::UnlockButUnSelected);
    ExpectCarsWear(kCoinCar);
}

TEST_F(SkinScreen, AVideoOrAShareUnlocksAndSelectsAtOnce) {
    // Turned into a share skin before the screen opens, because the caption checked below depends
    // on the unlock type.
    App::Instance()->m_Cars[5].unlockType = UnlockType::Share;
    NewSkinPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Car(panel, 5)->m_lbText->text, "分享");

    Tap(Car(panel, kVideoCar)->GetObject().GetComponent<qe::Button>());
    EXPECT_FALSE(Data().IsUnlocked(SkinType::Car, kVideoCar)) << "not before the video is watched";
    // The answer is a separate step from the tap; up to here the skin has to stay locked.
    VideoWatched("解锁皮肤");
    EXPECT_TRUE(Data().IsUnlocked(SkinType::Car, kVideoCar));
    EXPECT_EQ(Data().CarIndex(), kVideoCar);
    EXPECT_EQ(Car(panel, kVideoCar)->m_State, ItemState::UnlockAndSelected);
    ExpectCarsWear(kVideoCar);

    // A share needs no answer: the checks follow the tap directly, with no VideoWatched between
    // them.
    Tap(Car(panel, 5)->GetObject().GetComponent<qe::Button>());
    EXPECT_TRUE(Data().IsUnlocked(SkinType::Car, 5));
    EXPECT_EQ(Data().CarIndex(), 5);
}

TEST_F(SkinScreen, AVideoAnsweredAfterTheScreenClosedStillUnlocks) {
    NewSkinPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Tap(Car(panel, kVideoCar)->GetObject().GetComponent<qe::Button>());
    // Closes the screen while the video is still unanswered, so the unlock cannot rely on the
    // panel being there.
    Tap(panel->m_BtnBack.Get());
    ASSERT_EQ(Find<NewSkinPanel>(), nullptr);
    VideoWatched("解锁皮肤");
    EXPECT_TRUE(Data().IsUnlocked(SkinType::Car, kVideoCar));
    EXPECT_EQ(Data().CarIndex(), kVideoCar);
    ExpectCarsWear(kVideoCar);

    // Once the level manager is gone (the city scene, say) the skin still reaches the player's data.
    panel = Open();
    ASSERT_NE(panel, nullptr);
    Tap(Car(panel, 6)->GetObject().GetComponent<qe::Button>());
    Tap(panel->m_BtnBack.Get());
    // Removed after the tap but before the answer. The cars are not checked this time, because
    // CarModels reads them through the level manager.
    App::sLevelMgr.reset();
    VideoWatched("解锁皮肤");
    EXPECT_TRUE(Data().IsUnlocked(SkinType::Car, 6));
    EXPECT_EQ(Data().CarIndex(), 6);
}

// The pause a panel takes 0.3 s after it opens is its own: closed sooner, it leaves the level running.
TEST_F(SkinScreen, APanelClosedBeforeItsPauseLeavesTheLevelRunning) {
    // Holds lookups instead of pointers, because each panel is opened twice and a pointer from the
    // first opening would be stale in the second.
    struct Case {
        const char* key;
        std::function<qe::Component*()> find;
        std::function<qe::Button*()> closer;
        std::function<bool()> holds;
    };
    const Case cases[] = {
        {NewSkinPanel::kKey, [this] { return Find<NewSkinPanel>(); },
         [this] { return Find<NewSkinPanel>()->m_BtnBack.Get(); },
         [this] { return Find<NewSkinPanel>()->HoldsPause(); }},
        {DailyTask::kKey, [this] { return Find<DailyTask>(); },
         [this] { return Find<DailyTask>()->m_BtnClose.Get(); },
         [this] { return Find<DailyTask>()->HoldsPause(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        PanelOpener::Open(c.key, UIType::Pop);
        ASSERT_TRUE(run.Until([&] { return c.find() != nullptr; }, 1.0f));
        // 0.1 s is short of the 0.3 s at which the pause is taken, so the panel must not hold one
        // yet.
        run.Seconds(0.1f);
        EXPECT_FALSE(c.holds());
        Tap(c.closer());
        // Brings the time since opening to at least 0.6 s, past the moment the pause was due, so a
        // pause that survived the close would be seen.
        run.Seconds(0.5f);
        EXPECT_EQ(TimeScale(), 1);
        EXPECT_FALSE(home->isStop);

        PanelOpener::Open(c.key, UIType::Pop);
        ASSERT_TRUE(run.Until([&] { return c.find() != nullptr; }, 1.0f));
        // 0.4 s is past the 0.3 s mark, so this time the panel holds the pause when it is closed
        // and has to give it back.
        run.Seconds(0.4f);
        EXPECT_TRUE(c.holds());
        EXPECT_EQ(TimeScale(), 0);
        EXPECT_TRUE(home->isStop);
        Tap(c.closer());
        EXPECT_EQ(TimeScale(), 1);
        EXPECT_FALSE(home->isStop);
    }
}

TEST_F(SkinScreen, TheWinThatReachesALevelSkinShowsItAndUseMakesItCurrent) {
    // Level 5 is the second car skin's.
    App::Instance()->CheckAndUnLockLevelSome(5);
    ASSERT_TRUE(Data().IsUnlocked(SkinType::Car, kLevelCar));
    // Having passed level 5 the player stands on level 6, so the win screen loaded next is the one
    // for level 5.
    Data().SetLevel(6);
    UI().AsyncLoadUIRes(WinPanel::kKey, UIType::Panel, [](qe::Object* o) { PanelOpener::Stretch(o); });
    WinPanel* win = Await<WinPanel>();
    ASSERT_NE(win, nullptr);
    SkinGetPop* pop = Await<SkinGetPop>();
    ASSERT_NE(pop, nullptr);
    // Gives the preview model time to arrive before the children are counted.
    run.Frames(3);
    // The target is a level number, not a skin id: it is 5 here, while the skin it unlocks is car
    // 1.
    EXPECT_EQ(pop->target, 5);
    ASSERT_EQ(pop->skinGetParTra->ChildCount(), 1u);
    qe::Object* preview = pop->skinGetParTra->Child(0);
    EXPECT_EQ(preview->Name(), "PackLevelSkin5(Clone)");
    EXPECT_FLOAT_EQ(preview->transform().LocalScale().x, SkinGetPop::kPreviewScale);
    // The win screen is moved far out of view instead of being closed, so its pointer stays valid
    // and it can return to the origin after the use button.
    EXPECT_EQ(win->GetObject().transform().LocalPosition(), (qe::Vec3{10000, 10000, 10000}));

    Tap(pop->useBtn.Get());
    EXPECT_EQ(Data().CarIndex(), kLevelCar) << "the skin just unlocked";
    EXPECT_EQ(Find<SkinGetPop>(), nullptr);
    EXPECT_EQ(Toast(), "恭喜获得新皮肤");
    EXPECT_EQ(win->GetObject().transform().LocalPosition(), (qe::Vec3{0, 0, 0}));
    Tap(win->startBtn.Get());

    // The win before a level skin shows progress only.
    Data().SetLevel(8);
    UI().AsyncLoadUIRes(WinPanel::kKey, UIType::Panel, [](qe::Object* o) { PanelOpener::Stretch(o); });
    ASSERT_NE(Await<WinPanel>(), nullptr);
    // A pop that should not come can only be ruled out after giving it time to appear.
    run.Seconds(0.5f);
    EXPECT_EQ(Find<SkinGetPop>(), nullptr);
}

}  // namespace
