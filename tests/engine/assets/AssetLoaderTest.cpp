/*
 * Pins the timing and ownership rules of asset loading. Load returns a handle at once, and its
 * callback runs on a later frame, or in a later Pump when the loader has no world. Each handle
 * counts as a hold on its key until it is released, and the asset goes with the last hold. The
 * tests use real files in a temporary folder, so rewriting one shows whether the loader read it
 * again.
 */
#include "engine/assets/AssetLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/TempAssets.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"

namespace {

using qe::AssetHandle;
using qe::AssetLoader;
using qe::TextAsset;

// Gives a readable mark instead of dereferencing null when the handle holds no text.
std::string TextOf(const AssetHandle& h) {
    auto t = h.Get<TextAsset>();
    return t ? t->text : "<none>";
}

class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests make loads fail on purpose. The setting is global, so TearDown has to switch
        // it back.
        qe::Log::SetQuiet(true);
        files.Write("a.txt", "alpha");
        files.Write("b.txt", "beta");
    }
    void TearDown() override { qe::Log::SetQuiet(false); }

    // The order of these members matters: the runner and the loader are built from the world and
    // the folder, and are destroyed before them.
    TempAssets files;
    qe::World world;
    qe::HeadlessRunner run{world};
    AssetLoader loader{world, files.Root()};
};

TEST_F(Loader, CompletesOnALaterFrameInRequestOrder) {
    std::vector<std::string> log;
    auto record = [&](const AssetHandle& h) {
        log.push_back(h.Key() + "@" + std::to_string(world.time.frameCount));
    };
    loader.Load("Assets/b.txt", record);
    loader.Load("Assets/a.txt", record);
    // A repeated key gets its own completion in its own place, so b.txt appears twice in the log.
    loader.Load("Assets/b.txt", record);
    EXPECT_TRUE(log.empty()) << "never inside the request";

    run.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Assets/b.txt@1", "Assets/a.txt@1", "Assets/b.txt@1"}));
}

// A component that asks for an asset from its Update, and again from the completion.
struct Requester : qe::Component {
    AssetLoader* loader = nullptr;
    std::vector<std::string>* log = nullptr;
    // Update runs on each frame; this flag keeps it to a single request.
    bool asked = false;
    void Update() override {
        if (asked) return;
        asked = true;
        int frame = GetWorld().time.frameCount;
        log->push_back("ask@" + std::to_string(frame));
        loader->Load("Assets/a.txt", [this](const AssetHandle&) {
            log->push_back("first@" + std::to_string(GetWorld().time.frameCount));
            loader->Load("Assets/b.txt", [this](const AssetHandle& h) {
                log->push_back(TextOf(h) + "@" + std::to_string(GetWorld().time.frameCount));
            });
        });
    }
};

TEST_F(Loader, RequestsMadeDuringAFrameOrACompletionWaitForTheNextFrame) {
    std::vector<std::string> log;
    auto* r = world.CreateObject("r")->AddComponent<Requester>();
    // Both pointers must be set before the first frame, because Update uses them unchecked.
    r->loader = &loader;
    r->log = &log;
    run.Frames(4);
    // Each request costs a frame: asked in 1, completed in 2, and the one made in that completion
    // done in 3. The fourth frame would show a callback that ran twice.
    EXPECT_EQ(log, (std::vector<std::string>{"ask@1", "first@2", "beta@3"}));
}

TEST_F(Loader, LoadsOfAHeldKeyShareOneAssetAndReleaseDropsItWhenNobodyHoldsIt) {
    AssetHandle first = loader.Load("Assets/a.txt");
    AssetHandle second = loader.Load("Assets/a.txt");
    run.Step();
    ASSERT_TRUE(first.Succeeded());
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(loader.Holds("Assets/a.txt"), 2);

    // Changed while two handles hold the asset: the third load must still see "alpha", and the new
    // text may appear only after all holds are gone.
    files.Write("a.txt", "changed on disk");
    loader.Release(first);
    EXPECT_TRUE(first.IsReleased());
    EXPECT_EQ(first.Result(), nullptr);
    EXPECT_TRUE(loader.IsResident("Assets/a.txt")) << "still held by the second handle";
    AssetHandle third = loader.Load("Assets/a.txt");
    run.Step();
    EXPECT_EQ(TextOf(third), "alpha") << "a held asset is not read again";

    loader.Release(second);
    loader.Release(third);
    loader.Release(third);  // twice is harmless
    EXPECT_FALSE(loader.IsResident("Assets/a.txt"));
    EXPECT_EQ(loader.Holds("Assets/a.txt"), 0);
    AssetHandle fourth = loader.Load("Assets/a.txt");
    run.Step();
    EXPECT_EQ(TextOf(fourth), "changed on disk");
}

TEST_F(Loader, ReleasingAPendingHandleDropsItsCallback) {
    int calls = 0;
    AssetHandle h = loader.Load("Assets/a.txt", [&](const AssetHandle&) { ++calls; });
    // No frame has run yet, so the load is still pending here.
    loader.Release(h);
    // One frame more than a load needs, so a callback that was merely late would be caught as
    // well.
    run.Frames(2);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(loader.IsResident("Assets/a.txt"));
}

TEST_F(Loader, AMissingKeyFailsThroughTheHandleAndTheLogNamingTheKey) {
    qe::LogCapture logs;
    std::string seen;
    AssetHandle h =
        loader.Load("Assets/ui/Nothing.json", [&](const AssetHandle& done) { seen = done.Error(); });
    // Lacks the Assets/ prefix, so it is refused as a key and not as a missing file.
    AssetHandle notKey = loader.Load("ui/Nothing.json");
    run.Step();
    EXPECT_TRUE(h.Failed());
    EXPECT_EQ(h.Result(), nullptr);
    EXPECT_NE(seen.find("Assets/ui/Nothing.json"), std::string::npos) << seen;
    // The badly formed key above does not contain this text, so the count covers the missing file
    // alone and shows that it is logged once.
    EXPECT_EQ(logs.Count(qe::LogLevel::Error, "Assets/ui/Nothing.json"), 1);
    EXPECT_TRUE(notKey.Failed());
    EXPECT_NE(notKey.Error().find("not an asset key"), std::string::npos) << notKey.Error();
    // A failed load leaves no hold behind, although its handle was not released.
    EXPECT_EQ(loader.Holds("Assets/ui/Nothing.json"), 0);
}

TEST_F(Loader, WithoutAWorldEachPumpIsAFrame) {
    // With no world to drive it, the loader moves on when its owner calls Pump.
    AssetLoader alone(files.Root());
    std::vector<std::string> log;
    alone.Load("Assets/a.txt", [&](const AssetHandle& h) {
        log.push_back(TextOf(h));
        alone.Load("Assets/b.txt", [&](const AssetHandle& inner) { log.push_back(TextOf(inner)); });
    });
    EXPECT_TRUE(log.empty());
    // The request for b.txt is made during this Pump and must wait for the next, just as it would
    // wait for the next frame.
    alone.Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"alpha"}));
    alone.Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"alpha", "beta"}));
}

TEST_F(Loader, ReadsTextResourcesAtOnceWithOrWithoutTheirExtension) {
    files.Write("levels/lv_1.json", "{\"id\": 1}");
    // The text comes back from the call itself, with no frame in between. A name without extension
    // finds the .json file, the Assets/ prefix may be given or left out, and a missing file gives
    // nullopt.
    EXPECT_EQ(loader.ReadText("levels/lv_1"), "{\"id\": 1}");
    EXPECT_EQ(loader.ReadText("levels/lv_1.json"), "{\"id\": 1}");
    EXPECT_EQ(loader.ReadText("Assets/b.txt"), "beta");
    EXPECT_EQ(loader.ReadText("levels/lv_2"), std::nullopt);
}

}  // namespace
