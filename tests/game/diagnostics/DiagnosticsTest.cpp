/*
 * Runs the debug dump, the frame counter and the balloon effect in a bare world driven by a
 * headless runner. The dump and the counter both depend on the static DontDestroy::bLogDebug, and
 * the dump also gathers text in the static MyDebugInfo::s_Builder. The fixture resets both after a
 * test, so one test's switch or text can't leak into the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/data/PrefsFolder.h"
#include "game/diagnostics/FPSOnGUI.h"
#include "game/diagnostics/MyDebugInfo.h"
#include "game/diagnostics/TestUI.h"
#include "game/shell/DontDestroy.h"

namespace {

class Diagnostics : public ::testing::Test {
protected:
    void SetUp() override {
        qe::Log::SetQuiet(true);
        MyDebugInfo::s_Builder.clear();
    }
    void TearDown() override {
        DontDestroy::bLogDebug = false;
        MyDebugInfo::s_Builder.clear();
        qe::Log::SetQuiet(false);
    }
    static std::vector<std::string> DumpLines() {
        std::ifstream in(MyDebugInfo::FilePath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Members are built in this order and destroyed in reverse: run needs world to exist, and the
    // folder outlives both.
    PrefsFolder folder;
    qe::World world;
    qe::HeadlessRunner run{world};
};

TEST_F(Diagnostics, DumpsAppendTheirThreeSectionsToInfoTxtOnlyWithLogDebug) {
    MyDebugInfo::DumpAll(world);
    EXPECT_FALSE(std::filesystem::exists(MyDebugInfo::FilePath())) << "log debug is off";

    DontDestroy::bLogDebug = true;
    MyDebugInfo::DumpAll(world);
    MyDebugInfo::DumpAll(world);
    EXPECT_EQ(std::filesystem::path(MyDebugInfo::FilePath()).parent_path(), folder.Path());
    const char* markers[] = {
        "=====systeminfo begin=====",   "=====systeminfo end=====",      "=====QualitySetting begin=====",
        "=====QualitySetting end=====", "=====rendersetting begin=====", "=====rendersetting end====="};
    std::vector<std::string> seen;
    for (const std::string& line : DumpLines()) {
        if (line.starts_with("=====")) {
            seen.push_back(line);
            continue;
        }
        // A line needs text on both sides of its first colon: ":b" fails with position 0, and "a:"
        // fails because position 1 is not below size 2 - 1.
        ASSERT_NE(line.find(':'), std::string::npos) << "name:value, got " << line;
        EXPECT_GT(line.find(':'), 0u) << line;
        EXPECT_LT(line.find(':'), line.size() - 1) << "a missing value reads n/a: " << line;
    }
    // Two dumps of three sections, with a begin and an end line per section, make 2 * 3 * 2 = 12.
    // The i % 6 below then holds the second dump to the same six markers in the same order.
    ASSERT_EQ(seen.size(), 12u) << "both dumps, one after the other";
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], markers[i % 6]) << i;
    // The leading newline ties a name to the start of a line, so it can't match the tail of a
    // longer name.
    for (const char* want : {"processorCount:", "targetFrameRate:", "ambientLight:"}) {
        std::string all = MyDebugInfo::s_Builder;
        EXPECT_NE(all.find(std::string("\n") + want), std::string::npos) << want;
    }
}

TEST_F(Diagnostics, FrameRateCountsRealTimeAndNothingWithoutLogDebug) {
    qe::Object* o = world.CreateObject("Counter");
    o->AddComponent<qe::RectTransform>();
    auto* fps = o->AddComponent<FPSOnGUI>();
    run.Seconds(1.5f);
    EXPECT_EQ(fps->m_FrameCount, 0);
    EXPECT_EQ(fps->m_FPS, 0);
    ASSERT_TRUE(fps->m_Style);
    EXPECT_FALSE(fps->m_Style->Enabled()) << "nothing drawn";

    DontDestroy::bLogDebug = true;
    world.time.timeScale = 0;  // paused frames still count as frames of real time
    int before = world.time.frameCount;
    double start = world.time.unscaledTime;
    run.Seconds(2.5f);
    // The expected rate divides by unscaledTime, since the scaled clock stands still at time scale
    // 0 and would give a zero divisor.
    double perSecond = (world.time.frameCount - before) / (world.time.unscaledTime - start);
    EXPECT_NEAR(fps->m_FPS, perSecond, 2);
    EXPECT_TRUE(fps->m_Style->Enabled());
    EXPECT_EQ(fps->m_Style->text, fps->Label());
    EXPECT_EQ(fps->m_Style->fontSize, 40);
}

TEST_F(Diagnostics, BalloonsRiseFadeAndGoAfterThreeSeconds) {
    qe::Object* root = world.CreateObject("Balloons");
    std::vector<qe::Ref<qe::Object>> kids;
    // Held as Ref so that the last check can ask whether a balloon still exists; a plain pointer
    // would dangle once it is destroyed.
    for (int i = 0; i < 4; ++i) kids.emplace_back(root->CreateChild("Balloon" + std::to_string(i)));
    auto* test = root->AddComponent<TestUI>();
    EXPECT_EQ(test->baTra.size(), 4u);
    EXPECT_EQ(test->moveIndexs.size(), 2u);
    run.Seconds(1.5f);
    ASSERT_TRUE(kids[0]);
    float y = kids[0]->transform().LocalPosition().y;
    EXPECT_GT(y, 10);
    EXPECT_LT(y, TestUI::balloonUpDis);
    auto* group = kids[0]->GetComponent<qe::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_LT(group->alpha, 1);
    EXPECT_GT(group->alpha, TestUI::kFadeTo);
    // 1.5 + 1.6 = 3.1 s in total, just past the three seconds.
    run.Seconds(1.6f);
    for (auto& k : kids) EXPECT_FALSE(k);
}

}  // namespace
