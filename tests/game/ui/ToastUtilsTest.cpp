/*
 * Checks that a toast rises, fades and hides by itself, and that a new one replaces one still
 * running. SetUp wires the background and label into ToastUtils before the tree joins the world
 * under a canvas. Tips starts the animation, and the tests run the clock and read the background's
 * height and alpha.
 */
#include "game/ui/ToastUtils.h"

#include <gtest/gtest.h>

#include "engine/core/HeadlessRunner.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

namespace {

class Toast : public ::testing::Test {
protected:
    void SetUp() override {
        auto root = std::make_unique<qe::Object>("Toast");
        root->AddComponent<qe::RectTransform>();
        qe::Object* bg = root->AdoptChild(std::make_unique<qe::Object>("Bg"));
        bg->AddComponent<qe::RectTransform>();
        bg->AddComponent<qe::CanvasGroup>();
        qe::Object* label = bg->AdoptChild(std::make_unique<qe::Object>("Text"));
        label->AddComponent<qe::RectTransform>();
        toast = root->AddComponent<ToastUtils>();
        toast->m_BgTransform = bg;
        toast->m_lbTip = label->AddComponent<qe::Text>();
        qe::Object* parent = world.CreateObject("Canvas");
        world.AddTree(std::move(root), parent);
        // Added after the toast, so the toast starts at sibling index 0 and has to move itself to
        // 1 to be drawn on top.
        parent->CreateChild("Panel");
        // The local variable hides the member of the same name, hence the explicit this.
        this->bg = bg;
    }
    float Y() const { return bg->GetComponent<qe::RectTransform>()->AnchoredPosition().y; }
    float Alpha() const { return bg->GetComponent<qe::CanvasGroup>()->alpha; }

    qe::World world;
    qe::HeadlessRunner run{world, 0.02f};
    ToastUtils* toast = nullptr;
    qe::Object* bg = nullptr;
};

TEST_F(Toast, StartsHiddenAndRisesAndFadesOnRealTime) {
    EXPECT_FALSE(bg->ActiveSelf());
    EXPECT_EQ(ToastUtils::Instance, toast);
    // With game time frozen, the toast can only move if it runs on unscaled time.
    world.time.timeScale = 0;
    toast->Tips("金币不足");
    EXPECT_EQ(toast->GetObject().SiblingIndex(), 1) << "on top of its siblings";
    // Half of the 1.5 s animation, so the rise should be half done.
    run.Seconds(0.75f);
    EXPECT_NEAR(Y(), ToastUtils::kRise / 2, 8) << "linear rise, unaffected by the paused game";
    EXPECT_LT(Alpha(), 1);
    EXPECT_GT(Alpha(), ToastUtils::kFadeTo);
    run.Seconds(0.9f);
    EXPECT_FALSE(bg->ActiveSelf());
    EXPECT_FALSE(toast->bAniming);
}

TEST_F(Toast, ANewToastCutsTheRunningOneOffAndStartsAfresh) {
    toast->Tips("first");
    run.Seconds(0.5f);
    ASSERT_GT(Y(), 50);
    toast->Tips("second");
    EXPECT_EQ(toast->m_lbTip->text, "second");
    EXPECT_EQ(Y(), 0);
    EXPECT_EQ(Alpha(), 1);

    // By now 1.7 s have passed since the first toast, beyond its 1.5 s, but only 1.2 s since the
    // second. The height should be 1.2 / 1.5 = 0.8 of the full rise.
    run.Seconds(1.2f);
    EXPECT_TRUE(bg->ActiveSelf()) << "the first toast's end no longer hides it";
    EXPECT_NEAR(Y(), ToastUtils::kRise * 1.2f / 1.5f, 8);
    run.Seconds(0.5f);
    EXPECT_FALSE(bg->ActiveSelf());
}

}  // namespace
