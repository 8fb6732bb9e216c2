/*
 * Checks the bridge between the game and its Android host against a recording host, which logs
 * each call and returns prepared answers. A video request stores its reward under the ad type, and
 * AnswerVideo later looks it up and runs it. Setting _IgnoreAndroid cuts the host off, so queries
 * give defaults and rewards run at once. Dictionary and flag are static, so tests have to put them
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fakes/RecordingHost.h"
#include "game/platform/MyAdType.h"
#include "game/platform/MyAndroid.h"
#include "game/shell/MyUtils.h"

namespace {

class VideoCallbacks : public ::testing::Test {
protected:
    void SetUp() override { MyAndroid::mVideoCallbackDict.clear(); }
    void TearDown() override {
        // Stored rewards hold a pointer to this fixture, so none may be left behind when it is
        // destroyed.
        MyAndroid::mVideoCallbackDict.clear();
        MyUtils::_IgnoreAndroid = false;
    }
    std::vector<std::string> rewarded;
    MyAndroid::Action Reward(std::string who) {
        // `who` is captured by value because the action runs long after this call has returned.
        return [this, who] { rewarded.push_back(who); };
    }
};

// Both requests reach the host, but they share one slot, so the second reward replaces the first.
// Answering takes the entry out, which is why the repeated answer returns false.
TEST_F(VideoCallbacks, HostAnswerRunsTheLatestRequestOnceAndStrangersAreIgnored) {
    RecordingHost host;
    MyAndroid::PlayVideo(MyAdType::FreeCoin, Reward("first"));
    MyAndroid::PlayVideo(MyAdType::FreeCoin, Reward("second"));
    ASSERT_EQ(host.Count("showVideoAd"), 2);
    EXPECT_EQ(std::get<std::string>(host.calls.back().args.at(0)), "免费金币");
    EXPECT_TRUE(rewarded.empty()) << "nothing is granted before the host answers";

    EXPECT_FALSE(MyAndroid::AnswerVideo(MyAdType::Revive));
    EXPECT_TRUE(MyAndroid::AnswerVideo(MyAdType::FreeCoin));
    EXPECT_FALSE(MyAndroid::AnswerVideo(MyAdType::FreeCoin));
    EXPECT_EQ(rewarded, (std::vector<std::string>{"second"}));
}

TEST_F(VideoCallbacks, WithoutHostTheRewardRunsAtOnceAndStaysStored) {
    RecordingHost host;
    MyUtils::_IgnoreAndroid = true;
    MyAndroid::PlayVideo(MyAdType::AddTime, Reward("now"));
    EXPECT_EQ(rewarded, (std::vector<std::string>{"now"}));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(MyAndroid::AnswerVideo(MyAdType::AddTime)) << "a late host message would pay again";
    EXPECT_EQ(rewarded.size(), 2u);
}

// The stored action must leave the dictionary before it runs. Erasing it afterwards would also
// drop the one that the nested PlayVideo has just stored, and "again" would never come.
TEST_F(VideoCallbacks, ARewardMayAskForTheNextVideoWithTheSameReason) {
    RecordingHost host;
    MyAndroid::PlayVideo(MyAdType::Revive, [&] {
        rewarded.push_back("revived");
        MyAndroid::PlayVideo(MyAdType::Revive, Reward("again"));
    });
    MyAndroid::AnswerVideo(MyAdType::Revive);
    MyAndroid::AnswerVideo(MyAdType::Revive);
    EXPECT_EQ(rewarded, (std::vector<std::string>{"revived", "again"}));
}

TEST(HostBridge, WithoutHostEveryQueryAnswersItsDefaultAndShareSucceeds) {
    RecordingHost host;
    MyUtils::_IgnoreAndroid = true;
    EXPECT_TRUE(MyAndroid::IsLogDebug());
    EXPECT_TRUE(MyAndroid::IsUIDebug());
    EXPECT_TRUE(MyAndroid::IsHwLogin());
    EXPECT_FALSE(MyAndroid::IsInExam());
    EXPECT_EQ(MyAndroid::GetBannerPercentToggle(), 101);
    EXPECT_EQ(MyAndroid::GetCpAdsPercentToggle(), 101);
    EXPECT_EQ(MyAndroid::GetBannerAdsStartLevel(), 0);
    MyAndroid::Vibrate(100);
    MyAndroid::BackPressed();
    // The host is switched on again before sharing, so the empty call list covers Share too and
    // not just the calls made while the host was cut off. It also keeps the flag from reaching
    // later tests, as there is no fixture here to reset it.
    MyUtils::_IgnoreAndroid = false;
    bool shared = false;
    MyAndroid::Share([&] { shared = true; });
    EXPECT_TRUE(shared);
    EXPECT_TRUE(host.calls.empty()) << "sharing never reaches the host";
}

TEST(HostBridge, CallsCarryTheirBoxedArguments) {
    RecordingHost host;
    host.answers["isLogDebug"] = false;
    host.answers["getCpAdsStartLevel"] = int32_t(7);
    EXPECT_FALSE(MyAndroid::IsLogDebug());
    EXPECT_EQ(MyAndroid::GetCpAdsStartLevel(), 7);
    MyAndroid::Vibrate(100);
    MyAndroid::Report("k", "v");
    // The two queries are recorded as well, so the vibration is call 2 and the report call 3.
    ASSERT_EQ(host.calls.size(), 4u);
    EXPECT_EQ(host.calls[2].method, "vibrator");
    EXPECT_EQ(std::get<int64_t>(host.calls[2].args.at(0)), 100) << "milliseconds go as a 64-bit integer";
    EXPECT_EQ(host.calls[3].args, (std::vector<HostActivity::Value>{std::string("k"), std::string("v")}));
}

// The heights are about 1.78 and 2.22 times the widths; the taller screen gets the larger margin.
TEST(HostBridge, TopMarginFollowsTheScreenAspect) {
    EXPECT_NEAR(MyAndroid::GetWXExitBottomDistanceTop(1080, 1920), 50.0f, 1e-3f);
    EXPECT_NEAR(MyAndroid::GetWXExitBottomDistanceTop(900, 2000), 120.0f, 1e-3f);
}

}  // namespace
