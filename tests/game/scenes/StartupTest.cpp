/*
 * Boots the game in a headless world and checks that the loading screen gives way to the puzzle
 * scene, with the persistent objects still alive. The fixture owns the world, the runner that
 * advances it and the loader. GameBoot::Start ties the game to them and TearDown undoes that while
 * they still exist. The tests run frames until a condition holds or a time limit passes. The
 * damaged-store test has to prepare its files before the start, because the start is what reads
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <set>

#include "engine/assets/AssetLoader.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Slider.h"
#include "fakes/RecordingHost.h"
#include "game/data/DataMgr.h"
#include "game/data/MyWxPrefs.h"
#include "game/data/PrefsFolder.h"
#include "game/data/PrefsKeeper.h"
#include "game/platform/SoundMgr.h"
#include "game/resources/AssetRefMgrString.h"
#include "game/resources/GameBoot.h"
#include "game/resources/ManualCache.h"
#include "game/resources/ResCache.h"
#include "game/resources/ResCatalogCheck.h"
#include "game/resources/SpriteRes.h"
#include "game/shell/App.h"
#include "game/shell/DontDestroy.h"
#include "game/ui/Loading.h"
#include "game/ui/ToastUtils.h"
#include "game/ui/UIMgr.h"

namespace {

// Names whose assets are still to be made: the only resources the start-up may find missing.
std::set<std::string> PendingNames(const qe::AssetLoader& loader) {
    // The set stays empty when the list can't be read or parsed, so a missing resource is then not
    // excused.
    std::set<std::string> names;
    pugi::xml_document doc;
    std::optional<std::string> text = loader.ReadText(ResCatalogCheck::kPendingList);
    if (text && doc.load_buffer(text->data(), text->size()))
        for (pugi::xml_node e : doc.document_element().children("res"))
            names.insert(e.attribute("name").value());
    return names;
}

class Startup : public ::testing::Test {
protected:
    void SetUp() override { qe::Log::SetQuiet(true); }
    void TearDown() override {
        GameBoot::Uninstall();
        qe::Log::SetQuiet(false);
    }

    PrefsFolder prefs;
    RecordingHost host;
    // The runner and the loader are built from the world, so it has to stay declared above them.
    // Members are destroyed in reverse order, which lets it outlive both.
    qe::World world;
    qe::HeadlessRunner run{world};
    qe::AssetLoader loader{world};
    qe::LogCapture log;
};

TEST_F(Startup, TheFirstSceneLoadsAndOpensThePuzzleScene) {
    GameBoot::Start(world, loader);
    ASSERT_TRUE(run.Until([&] { return world.FindComponent<Loading>() != nullptr; }, 0.2f))
        << "the loading screen";
    ASSERT_NE(DontDestroy::Instance, nullptr);
    ASSERT_NE(DontDestroy::Instance->GetDataMgr(), nullptr);
    // Gives an object's place among the world's roots, so that the order of two persistent objects
    // can be compared.
    auto rootIndex = [&](const qe::Component* c) {
        for (size_t i = 0; i < world.Roots().size(); ++i)
            if (world.Roots()[i].get() == &c->GetObject()) return int(i);
        return -1;
    };
    EXPECT_LT(rootIndex(ResCache::Instance), rootIndex(DontDestroy::Instance))
        << "the cache holds the city catalogues before the player data reads them";
    EXPECT_NE(SoundMgr::Instance, nullptr);

    // Both values are gathered while waiting, because the loading screen is gone once the wait
    // ends. A puff alive over several checks is counted again each time, so puffs shows only that
    // smoke was seen.
    float shown = 0;
    int puffs = 0;
    ASSERT_TRUE(run.Until(
        [&] {
            if (auto* loading = world.FindComponent<Loading>()) {
                shown = std::max(shown, loading->m_Slider->Value());
                for (auto& c : loading->GetObject().Children())
                    puffs += c->IsAlive() && c->Name() == "Smoke(Clone)";
            }
            return App::Instance() != nullptr && App::GetUIMgr() != nullptr;
        },
        4.0f))
        << "the puzzle scene opens";
    EXPECT_EQ(world.ActiveSceneName(), ResCache::kMainScene);
    EXPECT_GT(shown, 0.3f) << "the bar moved while the screen was up";
    EXPECT_GT(puffs, 0) << "and the smoke puffed";
    EXPECT_EQ(world.FindComponent<Loading>(), nullptr) << "the loading screen went with its scene";
    EXPECT_FLOAT_EQ(ResCache::Instance->percent(), 1);
    EXPECT_EQ(ManualCache::Instance->CurLoadedCarIndex(), 0);
    EXPECT_EQ(ManualCache::Instance->CurSceneType(), "City");

    for (auto* persistent :
         {static_cast<qe::Component*>(ResCache::Instance), static_cast<qe::Component*>(ManualCache::Instance),
          static_cast<qe::Component*>(AssetRefMgrString::Instance),
          static_cast<qe::Component*>(DontDestroy::Instance),
          static_cast<qe::Component*>(SoundMgr::Instance)})
        ASSERT_TRUE(persistent && persistent->IsAlive());

    ASSERT_NE(SpriteRes::Instance, nullptr);
    EXPECT_FALSE(SpriteRes::Instance->mat_UIGray.empty());

    UIMgr* ui = App::GetUIMgr();
    for (auto* layer : {&ui->deepTra, &ui->mainTra, &ui->panelTra, &ui->popTra}) EXPECT_TRUE(*layer);
    ASSERT_NE(ToastUtils::Instance, nullptr);
    ToastUtils::Instance->Tips("金币不足");
    run.Step();
    EXPECT_TRUE(ToastUtils::Instance->m_BgTransform->ActiveSelf());
    EXPECT_EQ(ToastUtils::Instance->m_lbTip->text, "金币不足");

    run.Seconds(0.5f);
    std::set<std::string> pending = PendingNames(loader);
    for (const qe::LogLine& line : log.Lines()) {
        if (line.level != qe::LogLevel::Error) continue;
        // The prefix is 11 characters long and one closing character is dropped as well. For
        // "unknow key:Abc!", 15 long, substr(11, 3) gives "Abc". Other error lines give an empty
        // name.
        std::string name =
            line.text.starts_with("unknow key:") ? line.text.substr(11, line.text.size() - 12) : "";
        EXPECT_TRUE(pending.contains(name))
            << "only resources still to be made may be missing: " << line.text;
    }
}

TEST_F(Startup, ADamagedStoreComesBackFromItsBackupAndThePlayerIsToldOnce) {
    MyWxPrefs::SetInt("CoinSign", 4321);
    // Closing ends the use of the open store, so the next Store call counts as a new start and
    // makes the backup.
    MyWxPrefs::CloseStore();
    MyWxPrefs::Store();  // a start: backs the progress up
    MyWxPrefs::CloseStore();
    // The file stays in place but holds nothing, so the coins checked later can't come from it. It
    // is cut only after the store is closed, when no open store can write it again.
    std::filesystem::resize_file(MyWxPrefs::StoreFile(), 0);

    GameBoot::Start(world, loader);
    ASSERT_TRUE(run.Until([&] { return App::GetUIMgr() && ToastUtils::Instance; }, 4.0f));
    run.Frames(2);
    EXPECT_EQ(App::DataMgr()->GetCoin(), 4321);
    ASSERT_TRUE(ToastUtils::Instance->bAniming);
    EXPECT_EQ(ToastUtils::Instance->m_lbTip->text, PrefsKeeper::kRestored);
}

}  // namespace
