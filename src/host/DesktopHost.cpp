#include "host/DesktopHost.h"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "game/city/MyController.h"
#include "game/hud/HomePanel.h"
#include "game/platform/HostMessageTarget.h"
#include "host/HostOverlay.h"

namespace {

// An empty Value, which Call returns for methods without a result, prints as "none".
std::string Text(const HostActivity::Value& v) {
    struct {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return qe::ToText(b); }
        std::string operator()(int32_t i) const { return qe::ToText(i); }
        std::string operator()(int64_t i) const { return qe::ToText(i); }
        std::string operator()(float f) const { return qe::ToText(f); }
        std::string operator()(const std::string& s) const { return s; }
    } visit;
    return std::visit(visit, v);
}

std::string ArgsText(const std::vector<HostActivity::Value>& args) {
    std::string out;
    for (const auto& a : args) out += (out.empty() ? "" : ", ") + Text(a);
    return out;
}

// Null both for a missing argument and for one of another type, so callers need a single test. The
// pointer refers into `args` and lives no longer than it.
const std::string* StringArg(const std::vector<HostActivity::Value>& args, size_t i) {
    return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}

}  // namespace

DesktopHost::DesktopHost(qe::World& world, HostOptions options)
    : world_(world),
      options_(options),
      previous_(gActivity),
      video_([this](const std::string& r) { Post(r); }) {
    // previous_ has already saved the old activity in the initialiser list; the destructor needs
    // it to hand the place back.
    gActivity = this;
    world_.AddSystem(this);
}

DesktopHost::~DesktopHost() {
    world_.RemoveSystem(this);
    // Restores the earlier activity only while this one is still current, so a host installed
    // later is not displaced.
    if (gActivity == this) gActivity = previous_;
}

HostActivity::Value DesktopHost::Call(const std::string& method, const std::vector<Value>& args) {
    if (method == "setHostInfo") {
        const std::string* name = StringArg(args, 0);
        const std::string* fn = StringArg(args, 1);
        if (!name || !fn) {
            qe::Log::Error("host: setHostInfo needs an object name and a method name");
            return {};
        }
        // Both names are checked before either is stored, so a bad call leaves the earlier target
        // whole.
        targetObject_ = *name;
        targetMethod_ = *fn;
        qe::Log::Info(qe::Format("host: messages go to {0}.{1}", *name, *fn));
        return {};
    }
    if (method == "isLogDebug") return options_.logDebug;
    if (method == "isUiDebug") return options_.uiDebug;
    if (method == "showVideoAd") {
        const std::string* reason = StringArg(args, 0);
        if (!reason) {
            qe::Log::Error("host: showVideoAd needs a reason");
            return {};
        }
        qe::Log::Info(qe::Format("host: rewarded video for {0}", *reason));
        video_.Start(*reason, options_.quickVideo);
        return {};
    }
    if (method == "xxBackPressed") {
        quit_.Ask();
        return {};
    }
    if (method == "vibrator") {
        ++vibrations_;
        qe::Log::Info(qe::Format("host: vibrate {0} ms", args.empty() ? std::string("?") : Text(args[0])));
        return {};
    }
    if (method == "gotoYinsiActivity") {
        ShowDocument(kPrivacyFile);
        return {};
    }
    if (method == "gotoFuwuxieyiActivity") {
        ShowDocument(kTermsFile);
        return {};
    }
    // Adverts are the phone's business; the desktop shows none and only notes the call.
    static const char* const kLogged[] = {
        "initAds",      "showBanner",   "hideBanner",      "checkResumeAd",   "showSingleDialogAd",
        "showDialogAd", "hideDialogAd", "showBigNativeAd", "hideBigNativeAd", "report"};
    for (const char* m : kLogged) {
        if (method == m) {
            qe::Log::Info(qe::Format("host: {0}({1})", method, ArgsText(args)));
            return {};
        }
    }
    // No banner or interstitial ever shows on the desktop: zero percent from level zero.
    static const std::pair<const char*, Value> kAnswers[] = {
        {"isHWLogin", true},
        {"isInExam", false},
        {"getBannerPercentToggle", int32_t(0)},
        {"getCpAdsPercentToggle", int32_t(0)},
        {"getBannerAdsStartLevel", int32_t(0)},
        {"getCpAdsStartLevel", int32_t(0)},
    };
    for (const auto& [m, answer] : kAnswers) {
        if (method == m) {
            qe::Log::Info(qe::Format("host: {0}() answers {1}", method, Text(answer)));
            return answer;
        }
    }
    // An unknown method is logged and answered with an empty Value rather than thrown, so the
    // caller goes on.
    qe::Log::Error(qe::Format("host: no method {0}", method));
    return {};
}

void DesktopHost::Post(const std::string& arg) {
    outbox_.push_back(arg);
}

HostOverlay& DesktopHost::ShowOverlay() {
    // Created on the first call; later calls refresh and return the same overlay.
    if (!overlay_) overlay_ = std::make_unique<HostOverlay>(world_, *this);
    overlay_->Refresh();
    return *overlay_;
}

void DesktopHost::Animate(float, float unscaledDelta) {
    // Runs before the outbox is emptied, so a message the video posts during this tick goes out in
    // the same frame. It takes the unscaled delta, which keeps the video independent of the game's
    // time scale.
    video_.Tick(unscaledDelta);
    if (overlay_) overlay_->Refresh();
    // A second after the puzzle screen is up its level stands, so the board can be saved.
    if (options_.openCity && HomePanel::Instance && ++cityWait_ == kCityWaitFrames)
        HomePanel::Instance->OpenBuild();
    // The && chain holds the counter still until the camera exists, and == is true on the 120th
    // such frame alone. The view is therefore set once and does not fight later camera moves. The
    // city button above works the same way with 60 frames.
    if (options_.cityView && MyController::Instance && ++cityViewWait_ == kCityViewFrames) {
        MyController& cam = *MyController::Instance;
        if (cam.m_rtFocus)
            cam.m_rtFocus->transform().SetPosition({options_.cityViewX, 0, options_.cityViewZ});
        cam.m_FocusDistance = options_.cityViewDistance;
    }
    if (outbox_.empty()) return;
    // The queue is moved out first because a Send may lead to another Post. Such a message then
    // waits for the next frame instead of changing the vector being looped over. The clear() is
    // needed since a moved-from vector has no guaranteed content.
    std::vector<std::string> messages = std::move(outbox_);
    outbox_.clear();
    for (const std::string& m : messages) {
        if (targetObject_.empty()) {
            qe::Log::Error(qe::Format("host: message {0} before setHostInfo", m));
            // Messages without a target are dropped, not kept for a later setHostInfo.
            continue;
        }
        HostMessageTarget::Send(world_, targetObject_, targetMethod_, m);
    }
}

void DesktopHost::ShowDocument(const char* file) {
    std::string path = qe::AssetLoader::DefaultRoot() + "/" + file;
    std::ifstream in(path);
    if (!in) {
        // On failure the text shown before and the open flag stay as they were.
        qe::Log::Error(qe::Format("host: {0} cannot be read", path));
        return;
    }
    std::ostringstream text;
    text << in.rdbuf();
    document_ = text.str();
    // Stays set until CloseDocument, which leaves the text itself in place.
    documentOpen_ = true;
    qe::Log::Info(qe::Format("host: showing {0}\n{1}", file, document_));
}
