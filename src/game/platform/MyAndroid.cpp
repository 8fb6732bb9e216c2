/*
 * Passes game requests to the host activity by method name and falls back to fixed answers when no
 * host may be called. Operations without a result go straight through Call; those with one go
 * through CallBool or CallInt, which check the type of the answer. A rewarded video takes two
 * steps: PlayVideo stores the action under its reason, and AnswerVideo later takes it out and runs
 * it.
 */
#include "game/platform/MyAndroid.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/shell/MyUtils.h"

HostActivity::Value MyAndroid::Call(const std::string& method, const std::vector<HostActivity::Value>& args) {
    if (!MyUtils::CanExecAndroid()) return {};
    HostActivity* activity = GetActivity();
    if (!activity) {
        qe::Log::Error(qe::Format("host activity {0} is not running: {1}", HostActivity::kClassName, method));
        // An empty value, which CallBool and CallInt then treat as an answer of the wrong type.
        return {};
    }
    return activity->Call(method, args);
}

// `withoutHost` is used only when host calls are switched off. A missing activity or a wrong
// answer type gives false instead, whatever the default is.
bool MyAndroid::CallBool(const std::string& method, bool withoutHost) {
    if (!MyUtils::CanExecAndroid()) return withoutHost;
    HostActivity::Value v = Call(method);
    if (auto* b = std::get_if<bool>(&v)) return *b;
    qe::Log::Error(qe::Format("host method {0} did not answer a bool", method));
    return false;
}

// Works like CallBool: a failed call gives 0, not `withoutHost`.
int MyAndroid::CallInt(const std::string& method, int withoutHost) {
    if (!MyUtils::CanExecAndroid()) return withoutHost;
    HostActivity::Value v = Call(method);
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    qe::Log::Error(qe::Format("host method {0} did not answer an int", method));
    return 0;
}

void MyAndroid::RegistAndroid(const std::string& name, const std::string& methodName) {
    Call("setHostInfo", {name, methodName});
}
void MyAndroid::InitAds() {
    Call("initAds");
}
bool MyAndroid::IsLogDebug() {
    return CallBool("isLogDebug", true);
}
bool MyAndroid::IsUIDebug() {
    return CallBool("isUiDebug", true);
}
void MyAndroid::ShowBanner() {
    Call("showBanner");
}
void MyAndroid::HideBanner() {
    Call("hideBanner");
}
void MyAndroid::CheckResumeAd() {
    Call("checkResumeAd");
}
void MyAndroid::BackPressed() {
    Call("xxBackPressed");
}

void MyAndroid::PlayVideo(const std::string& reason, Action success, Action) {
    // Stored before the host is called, so an answer arriving during the call finds it. A second
    // request with the same reason replaces the first action.
    mVideoCallbackDict[reason] = success;
    if (!MyUtils::CanExecAndroid()) {
        if (success) success();
        return;
    }
    Call("showVideoAd", {reason});
}

void MyAndroid::Share(const Action& success) {
    if (success) success();
}

void MyAndroid::Vibrate(int64_t ms) {
    Call("vibrator", {ms});
}
void MyAndroid::ShowSingleDialogAd() {
    Call("showSingleDialogAd");
}
void MyAndroid::ShowDialogAd() {
    Call("showDialogAd");
}
void MyAndroid::HideDialogAd() {
    Call("hideDialogAd");
}
void MyAndroid::ShowBigNativeAd() {
    Call("showBigNativeAd");
}
void MyAndroid::HideBigNativeAd() {
    Call("hideBigNativeAd");
}
void MyAndroid::ShowYinSi() {
    Call("gotoYinsiActivity");
}
void MyAndroid::ShowFuWuXieYi() {
    Call("gotoFuwuxieyiActivity");
}
void MyAndroid::Report(const std::string& key) {
    Call("report", {key});
}
void MyAndroid::Report(const std::string& key, const std::string& value) {
    Call("report", {key, value});
}
bool MyAndroid::IsHwLogin() {
    return CallBool("isHWLogin", true);
}
bool MyAndroid::IsInExam() {
    return CallBool("isInExam", false);
}
int MyAndroid::GetBannerPercentToggle() {
    // Gives 101 with host calls switched off, but 0 when the host is expected and gives no int.
    return CallInt("getBannerPercentToggle", 101);
}
int MyAndroid::GetBannerAdsStartLevel() {
    return CallInt("getBannerAdsStartLevel", 0);
}
int MyAndroid::GetCpAdsPercentToggle() {
    return CallInt("getCpAdsPercentToggle", 101);
}
int MyAndroid::GetCpAdsStartLevel() {
    return CallInt("getCpAdsStartLevel", 0);
}

bool MyAndroid::AnswerVideo(const std::string& reason) {
    auto it = mVideoCallbackDict.find(reason);
    if (it == mVideoCallbackDict.end()) return false;
    // Taken out first: the action may ask for another video with the same reason.
    Action action = std::move(it->second);
    mVideoCallbackDict.erase(it);
    // An empty action still counts as answered, so the result is true.
    if (action) action();
    return true;
}

float MyAndroid::GetWXExitBottomDistanceTop() {
    qe::World* w = qe::World::Current();
    // With no running world a 9 by 16 screen is assumed, which gives 50.
    return w ? GetWXExitBottomDistanceTop(w->screenWidth, w->screenHeight)
             : GetWXExitBottomDistanceTop(9, 16);
}

float MyAndroid::GetWXExitBottomDistanceTop(int screenWidth, int screenHeight) {
    // Both sides are cast because integer division would give 0 on a portrait screen; the height
    // must not be 0.
    float a = float(screenWidth) / float(screenHeight);
    // A straight line through 50 at 9:16, growing as the screen gets narrower: 1080 by 2400 is
    // 0.45, which is 0.1125 below 0.5625, so 70 is added and the result is about 120.
    return (a - 0.5625f) * -70.0f / 0.1125f + 50.0f;
}
