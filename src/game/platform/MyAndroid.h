#pragma once
// The bridge to the host activity: every operation calls one host method by name.
// With MyUtils::_IgnoreAndroid set, no host is called and each operation answers its default.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/platform/HostActivity.h"

class MyAndroid {
public:
    using Action = std::function<void()>;

    /// Success actions of the rewarded videos waiting for the host's answer, by reason.
    static inline std::map<std::string, Action> mVideoCallbackDict;

    /// The running host activity, read on every call; null when there is none.
    static HostActivity* GetActivity() { return HostActivity::gActivity; }

    static void RegistAndroid(const std::string& name, const std::string& methodName);
    static void InitAds();
    static bool IsLogDebug();
    static bool IsUIDebug();
    static void ShowBanner();
    static void HideBanner();
    static void CheckResumeAd();
    static void BackPressed();
    /// Asks for a rewarded video; `success` runs when the host answers with `reason` (at once without host).
    /// `fail` is accepted and never run.
    static void PlayVideo(const std::string& reason, Action success, Action fail = {});
    /// Sharing never reaches the host and always succeeds.
    static void Share(const Action& success);
    static void Vibrate(int64_t ms);
    static void ShowSingleDialogAd();
    static void ShowDialogAd();
    static void HideDialogAd();
    static void ShowBigNativeAd();
    static void HideBigNativeAd();
    static void ShowYinSi();
    static void ShowFuWuXieYi();
    static void Report(const std::string& key);
    static void Report(const std::string& key, const std::string& value);
    static bool IsHwLogin();
    static bool IsInExam();
    static int GetBannerPercentToggle();
    static int GetBannerAdsStartLevel();
    static int GetCpAdsPercentToggle();
    static int GetCpAdsStartLevel();
    static bool IsVideoOK() { return false; }
    static bool NeedShowInterstitialAd() { return false; }
    static bool NeedShowBannerAd() { return false; }

    /// Runs and forgets the action waiting under `reason`; false when none waits.
    static bool AnswerVideo(const std::string& reason);

    /// Top margin for top-aligned HUD elements on the running world's screen.
    static float GetWXExitBottomDistanceTop();
    static float GetWXExitBottomDistanceTop(int screenWidth, int screenHeight);

private:
    static HostActivity::Value Call(const std::string& method,
                                    const std::vector<HostActivity::Value>& args = {});
    static bool CallBool(const std::string& method, bool withoutHost);
    static int CallInt(const std::string& method, int withoutHost);
};
