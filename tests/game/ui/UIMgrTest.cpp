/*
 * Checks how UIMgr places screens and pops on its four layers, which of them it remembers, and how
 * it closes them. SetUp builds the layer objects under App and fills a resource cache before
 * handing App to UIMgr. Screens loaded directly are registered by name, with the latest taking the
 * place of an earlier one, while pops are kept in a list of their own that CleanPop empties.
 */
#include "game/ui/UIMgr.h"

#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/resources/ResFixture.h"

namespace {

class Layers : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        qe::Object* app = world.CreateObject("App");
        qe::Object* canvas = app->CreateChild("2D")->CreateChild("UICanvas");
        for (const char* layer : {"Deep", "Main", "Panel", "Pop"}) canvas->CreateChild(layer);
        MakeRefs();
        // Gray is a material among object templates, there for the test that asks for a screen of
        // the wrong kind.
        MakeCache(Catalog("ResList.xml", {{"SettingPanel", Template("ui/SettingPanel.json", "SettingPanel")},
                                          {"ArrowPop", Template("ui/ArrowPop.json", "ArrowPop")},
                                          {"HomePanel", Template("ui/HomePanel.json", "HomePanel")},
                                          {"Gray", Material("ui/Gray.json")}}));
        // Gives the cache a few frames to load its list before the tests ask for resources.
        run.Frames(3);
        ui = std::make_unique<UIMgr>(app);
    }
    qe::Object* LayerOf(const qe::Object* o) const { return o ? o->Parent() : nullptr; }
    std::unique_ptr<UIMgr> ui;
};

TEST_F(Layers, OpeningTwiceRegistersTheSecondAndCloseDestroysOnlyIt) {
    qe::Object* first = ui->LoadUIRes("SettingPanel", UIType::Pop);
    qe::Object* second = ui->LoadUIRes("SettingPanel", UIType::Pop);
    ASSERT_NE(first, second);
    EXPECT_EQ(LayerOf(first), ui->popTra.Get());
    EXPECT_EQ(ui->GetInsObj("SettingPanel"), second);

    // These turn false once their object is destroyed, which raw pointers could not show.
    qe::Ref<qe::Object> firstRef(first), secondRef(second);
    ui->Close("SettingPanel");
    EXPECT_TRUE(firstRef) << "forgotten, not destroyed";
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(ui->GetInsObj("SettingPanel"), nullptr);
    // Nothing is registered under the name any more, and closing it again has to pass without an
    // exception.
    ui->Close("SettingPanel");
    EXPECT_THROW(ui->LoadUIRes("NoSuchPanel", UIType::Main), std::out_of_range);
}

TEST_F(Layers, PopsLandOnThePanelLayerOnlyForPanelAndOnTheDeepLayerOtherwise) {
    // Main and Pop do not get layers of their own here: pops of either type land on the deep
    // layer.
    const std::pair<UIType, qe::Object*> cases[] = {{UIType::Deep, ui->deepTra.Get()},
                                                    {UIType::Main, ui->deepTra.Get()},
                                                    {UIType::Panel, ui->panelTra.Get()},
                                                    {UIType::Pop, ui->deepTra.Get()}};
    for (auto [type, layer] : cases) {
        EXPECT_EQ(LayerOf(ui->LoadUIPopRes("ArrowPop", type)), layer) << int(type);
        qe::Object* arrived = nullptr;
        ui->AsyncLoadUIPopRes("ArrowPop", type, [&](qe::Object* o) { arrived = o; });
        // The callback has already run when the call returns, because the template is in the
        // cache. Code that passes a callback must be ready for it to fire at once.
        EXPECT_EQ(LayerOf(arrived), layer) << "resident: inside the call, type " << int(type);
    }
    // Four types, each opened once directly and once through the async call, make eight.
    EXPECT_EQ(ui->PopCount(), 8u);

    qe::Object* screen = nullptr;
    ui->AsyncLoadUIRes("SettingPanel", UIType::Panel, [&](qe::Object* o) { screen = o; });
    EXPECT_EQ(LayerOf(screen), ui->panelTra.Get());
    EXPECT_EQ(ui->GetInsObj("SettingPanel"), nullptr) << "async screens are not registered";
}

TEST_F(Layers, CleanPopSkipsPopsThatAlreadyWent) {
    qe::Ref<qe::Object> a(ui->LoadUIPopRes("ArrowPop", UIType::Panel));
    qe::Ref<qe::Object> b(ui->LoadUIPopRes("ArrowPop", UIType::Deep));
    // Destroyed behind UIMgr's back, so its list still holds an entry for an object that is gone
    // when CleanPop runs.
    world.Destroy(a.Get());
    run.Step();
    ui->CleanPop();
    EXPECT_FALSE(b);
    EXPECT_EQ(ui->PopCount(), 0u);
}

TEST_F(Layers, TheHomePanelHidesByMovingAway) {
    // No home panel is open yet, and the call has to cope with that.
    ui->HomeIsOpenAndNoVisible(true);
    qe::Object* home = ui->LoadUIRes("HomePanel", UIType::Main);
    home->AddComponent<qe::RectTransform>();
    ui->HomeIsOpenAndNoVisible(true);
    // The panel is moved 1000 units away on both axes and stays alive and registered, so showing
    // it again is just a move back to zero.
    EXPECT_EQ(home->GetComponent<qe::RectTransform>()->AnchoredPosition(), qe::Vec2(1000, 1000));
    EXPECT_TRUE(home->IsAlive());
    ui->HomeIsOpenAndNoVisible(false);
    EXPECT_EQ(home->GetComponent<qe::RectTransform>()->AnchoredPosition(), qe::Vec2(0, 0));
}

TEST_F(Layers, AnAsyncScreenThatIsNoTemplateOpensNothing) {
    bool called = false;
    ui->AsyncLoadUIRes("Gray", UIType::Pop, [&](qe::Object*) { called = true; });
    // On a wrong kind of resource the callback is not called at all, not even with null, so a
    // caller learns of the failure only from the log.
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "Gray did not arrive as an object template"), 1);
    EXPECT_EQ(ui->popTra->ChildCount(), 0u);
}

}  // namespace
