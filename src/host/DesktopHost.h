#pragma once
// The desktop stand-in for the phone's host activity: answers every host method the game calls
// and sends its messages back to the object the game registered, on the main thread, once per frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/platform/HostActivity.h"
#include "host/HostOptions.h"
#include "host/QuitPrompt.h"
#include "host/RewardedVideoStandIn.h"

class HostOverlay;

class DesktopHost : public HostActivity, public qe::WorldSystem {
public:
    static constexpr const char* kPrivacyFile = "texts/privacy.txt";
    static constexpr const char* kTermsFile = "texts/terms.txt";

    /// Becomes the running activity and joins `world`'s frame step.
    DesktopHost(qe::World& world, HostOptions options);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    Value Call(const std::string& method, const std::vector<Value>& args) override;
    /// Ticks the video stand-in and delivers the queued messages.
    void Animate(float delta, float unscaledDelta) override;

    /// Queues `arg` for the game's registered object and method.
    void Post(const std::string& arg);

    RewardedVideoStandIn& Video() { return video_; }
    QuitPrompt& Quit() { return quit_; }
    int Vibrations() const { return vibrations_; }
    /// The privacy or terms text last shown, empty before any.
    const std::string& ShownDocument() const { return document_; }
    bool DocumentOpen() const { return documentOpen_; }
    void CloseDocument() { documentOpen_ = false; }
    /// Draws the host's screens over the game from now on (the video, the quit question, the texts).
    HostOverlay& ShowOverlay();
    HostOverlay* Overlay() const { return overlay_.get(); }
    const std::string& TargetObject() const { return targetObject_; }

private:
    void ShowDocument(const char* file);

    qe::World& world_;
    HostOptions options_;
    HostActivity* previous_;
    RewardedVideoStandIn video_;
    QuitPrompt quit_;
    std::string targetObject_;
    std::string targetMethod_;
    std::vector<std::string> outbox_;
    std::string document_;
    bool documentOpen_ = false;
    std::unique_ptr<HostOverlay> overlay_;
    int vibrations_ = 0;
    static constexpr int kCityWaitFrames = 60;
    int cityWait_ = 0;
    /// Frames after the city's camera appears, long enough for its first flight to end.
    static constexpr int kCityViewFrames = 120;
    int cityViewWait_ = 0;
};
