/*
 * Runs tweens in a UI scene and checks the values they leave half way, at their end and after
 * their target is destroyed. The runner advances time in steps, so expected values can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UITween.h"
#include "engine/ui/UiScene.h"

namespace {

using qe::Vec2;

TEST(UITween, ToastRisesAndFadesOnRealTimeWhilePaused) {
    qe::test::UiScene ui;
    qe::Object* toast = ui.Box(ui.canvas, "toast", {0, 0}, {400, 80});
    auto* group = toast->AddComponent<qe::CanvasGroup>();
    auto* rt = toast->GetComponent<qe::RectTransform>();
    ui.world.time.timeScale = 0;

    qe::Sequence s = qe::Sequence::Create(toast);
    s.Append(qe::AnchoredMove(rt, {0, 320}, 1.5f).SetRelative().SetEase(qe::Ease::Linear))
        .Join(qe::Fade(group, 0.6f, 1.5f).SetEase(qe::Ease::Linear));
    // With the time scale at 0 a sequence on scaled time would stand still.
    s.SetUnscaled();

    ui.run.SetDt(0.05f);
    ui.run.Seconds(0.75f);
    // 0.75 s is half of 1.5 s, so the linear move gives 320 * 0.5 = 160 and the fade 1 - 0.4 * 0.5
    // = 0.8.
    EXPECT_NEAR(rt->AnchoredPosition().y, 160, 0.5f);
    EXPECT_NEAR(toast->transform().LocalPosition().y, 160, 0.5f) << "the transform follows";
    EXPECT_NEAR(group->alpha, 0.8f, 0.01f);
    ui.run.Seconds(1);
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, 320);
    EXPECT_FLOAT_EQ(group->alpha, 0.6f);
    EXPECT_FALSE(s.IsActive());
}

TEST(UITween, ImageFadeKeepsItsColourAndDiesWithTheImage) {
    qe::test::UiScene ui;
    auto* image = ui.Box(ui.canvas, "image", {0, 0}, {10, 10})->GetComponent<qe::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    // The returned handle is dropped, and the tween runs on without it.
    qe::Fade(image, 0, 1);
    ui.run.Seconds(1.1f);
    EXPECT_EQ(image->color, (qe::Color{0.2f, 0.4f, 0.6f, 0}));

    qe::Tween back = qe::Fade(image, 1, 1);
    // Lets the tween start first, so it is already running when its target goes.
    ui.run.Step();
    ui.world.Destroy(&image->GetObject());
    ui.run.Frames(3);
    EXPECT_FALSE(back.IsActive());
}

}  // namespace
