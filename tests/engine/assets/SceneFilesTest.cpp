/*
 * Checks that loading a scene by name clears the old objects and builds new ones from the scene's
 * file. InstallSceneBuilder connects the world to the loader, LoadScene makes the request, and the
 * result is looked at after one frame. The test scene makes the build order visible: its first
 * root both looks for the last one and refers to a child of it.
 */
#include "engine/assets/SceneFiles.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/TempAssets.h"
#include "engine/assets/TestTypes.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"

namespace {

using assets_test::Holder;

// Records, when created, whether the scene's last root was already in the world.
struct Looker : qe::Component {
    bool sawLast = false;
    // Runs as the scene's first root is created, so it would find nothing if the roots were added
    // and created one by one.
    void OnCreate() override { sawLast = GetWorld().Find("Last") != nullptr; }
};

// The order of the roots matters: App comes first and points into Last. Crate takes its child Lid
// from a template file, and Hidden starts inactive.
const char* kScene = R"({"kind": "scene", "objects": [
  {"name": "App", "components": [{"type": "TestLooker"}, {"type": "TestHolder", "fields": {"target": "Last/Child"}}]},
  {"template": "Assets/t/Crate.json", "name": "Crate"},
  {"name": "Hidden", "active": false},
  {"name": "Last", "children": [{"name": "Child"}]}
]})";

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        assets_test::RegisterTestTypes();
        // kScene names this type, so it has to be registered before the scene is loaded.
        qe::TypeRegistry::Global().RegisterComponent<Looker>("TestLooker");
        files.Write("Game/Scenes/Main.json", kScene);
        files.Write("t/Crate.json", R"({"kind": "template", "children": [{"name": "Lid"}]})");
        qe::InstallSceneBuilder(world, loader);
        qe::Log::SetQuiet(true);
    }
    void TearDown() override { qe::Log::SetQuiet(false); }

    // The loader is built from the world and the folder, so both are declared ahead of it.
    TempAssets files;
    qe::World world;
    qe::HeadlessRunner run{world};
    qe::AssetLoader loader{world, files.Root()};
};

TEST_F(Scenes, ASceneIsBuiltByNameFromItsFileReplacingTheOldObjects) {
    world.CreateObject("Old");
    qe::Object* kept = world.CreateObject("Kept");
    // Old has no such mark, so the load removes it while Kept survives.
    world.DontDestroyOnLoad(kept);
    world.LoadScene("Game/Scenes/Main");
    run.Step();

    EXPECT_EQ(qe::SceneKey("Game/Scenes/Main"), "Assets/Game/Scenes/Main.json");
    EXPECT_EQ(world.ActiveSceneName(), "Game/Scenes/Main");
    std::vector<std::string> names;
    for (auto& r : world.Roots()) names.push_back(r->Name());
    // Kept was there already and stays in front; the new roots follow in file order. Hidden is
    // listed here although Find passes over it below.
    EXPECT_EQ(names, (std::vector<std::string>{"Kept", "App", "Crate", "Hidden", "Last"}));

    qe::Object* app = world.Find("App");
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->GetComponent<Looker>()->sawLast) << "every root is in the world before any is created";
    EXPECT_EQ(app->GetComponent<Holder>()->target.Get(), world.Find("Last/Child"))
        << "references across roots";
    EXPECT_TRUE(world.Find("Crate/Lid"));
    EXPECT_EQ(world.Find("Hidden"), nullptr) << "an inactive root stays inactive";
}

TEST_F(Scenes, AMissingOrBrokenSceneIsLoggedAndBuildsNothing) {
    files.Write("Game/Scenes/Broken.json",
                R"({"kind": "scene", "objects": [{"components": [{"type": "Nope"}]}]})");
    for (const char* name : {"Game/Scenes/None", "Game/Scenes/Broken"}) {
        // A fresh capture for each name keeps the count below to that scene's own message.
        qe::LogCapture logs;
        world.LoadScene(name);
        run.Step();
        // Broken parses but has an unknown component type; it must not leave a half-built root
        // behind.
        EXPECT_TRUE(world.Roots().empty()) << name;
        EXPECT_EQ(logs.Count(qe::LogLevel::Error, std::string("scene cannot be loaded: ") + name), 1);
    }
}

}  // namespace
