/*
 * Compares EaseValue with known points of the curves, then checks that each curve runs from 0 to
 * 1. The first test takes its points from a table, the second walks the enum by number.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

namespace {

using qe::Ease;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseCurves : public ::testing::TestWithParam<EaseCase> {};

// Values worked out by hand from the textbook curves.
TEST_P(EaseCurves, MatchTheTextbookFormulas) {
    EXPECT_NEAR(qe::EaseValue(GetParam().ease, GetParam().t), GetParam().expected, 1e-5f);
}

// Curves are related by mirroring, which helps to check a row: InBounce at 0.5 is 1 - 0.765625 =
// 0.234375, and InOutBounce at 0.25 is half of that, 0.1171875.
INSTANTIATE_TEST_SUITE_P(
    Values, EaseCurves,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::OutSine, 1.0f / 3.0f, 0.5f}, EaseCase{Ease::InSine, 2.0f / 3.0f, 0.5f},
                      EaseCase{Ease::InOutSine, 0.25f, 0.1464466f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
                      EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                      EaseCase{Ease::InOutBack, 0.25f, -0.0996818f},
                      EaseCase{Ease::OutElastic, 0.5f, 1.015625f},
                      EaseCase{Ease::InElastic, 0.5f, -0.015625f}, EaseCase{Ease::OutBounce, 0.5f, 0.765625f},
                      EaseCase{Ease::InBounce, 0.5f, 0.234375f},
                      EaseCase{Ease::InOutBounce, 0.25f, 0.1171875f}));

TEST(EaseCurves, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the integers from Linear to InOutBounce, so an ease added outside that range is not
    // covered until the bounds change.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(qe::EaseValue(Ease(e), 0.0f), 0.0f, 1e-5f) << "ease " << e;
        EXPECT_NEAR(qe::EaseValue(Ease(e), 1.0f), 1.0f, 1e-5f) << "ease " << e;
    }
}

}  // namespace
