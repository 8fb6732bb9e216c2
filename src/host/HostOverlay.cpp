/*
 * Builds three full-screen panels under one root canvas, all of them hidden, and afterwards only
 * switches them on and off. The host owns the state: a button here calls the host to close the
 * video, answer the quit question or close the document, and hides nothing itself. Refresh then
 * reads the host and brings the panels into line, so a click becomes visible at the next Refresh.
 */
#include "host/HostOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "host/DesktopHost.h"

namespace {

using qe::Vec2;

// With both anchors at one point, `size` is the real size; with anchors spread from {0, 0} to {1,
// 1}, a zero size fills the parent, which is what Panel relies on.
qe::Object* Rect(qe::Object* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pos, Vec2 size) {
    qe::Object* o = parent->CreateChild(name);
    auto* rt = o->AddComponent<qe::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return o;
}

// Starts inactive, which matches a host that is showing nothing, so the first Refresh has nothing
// to correct.
qe::Object* Panel(qe::Object* parent, const char* name, qe::Color color) {
    qe::Object* o = Rect(parent, name, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    o->AddComponent<qe::Image>()->color = color;
    o->SetActive(false);
    return o;
}

// Labels ignore raycasts, because the text covers its button's full 200 by 80 area and would
// otherwise take the press.
qe::Text* Label(qe::Object* parent, const char* name, std::string text, int size, qe::Color color, Vec2 pos,
                Vec2 box, Vec2 anchor = {0.5f, 0.5f}) {
    auto* t = Rect(parent, name, anchor, anchor, pos, box)->AddComponent<qe::Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = qe::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

qe::Button* MakeButton(qe::Object* parent, const char* name, const char* label, Vec2 anchor, Vec2 pos,
                       std::function<void()> onClick) {
    qe::Object* o = Rect(parent, name, anchor, anchor, pos, {200, 80});
    o->AddComponent<qe::Image>()->color = {0.98f, 0.76f, 0.22f, 1};
    auto* b = o->AddComponent<qe::Button>();
    b->onClick.AddListener(std::move(onClick));
    Label(o, "Label", label, 32, {0.2f, 0.13f, 0.05f, 1}, {0, 0}, {200, 80});
    return b;
}

}  // namespace

HostOverlay::HostOverlay(qe::World& world, DesktopHost& host) : world_(world), host_(host) {
    qe::Object* root = world.CreateObject("HostOverlay");
    root_ = root;
    world.DontDestroyOnLoad(root);
    root->AddComponent<qe::Canvas>()->sortingOrder = kSortingOrder;
    root->AddComponent<qe::RectTransform>();

    const qe::Color white{1, 1, 1, 1};
    video_ = Panel(root, "RewardedVideo", {0.05f, 0.06f, 0.1f, 0.94f});
    Label(video_.Get(), "Title", "激励视频", 48, white, {0, 120}, {600, 80});
    countdown_ = Label(video_.Get(), "Countdown", "", 36, white, {0, 0}, {600, 80});
    videoClose_ =
        MakeButton(video_.Get(), "Close", "关闭", {1, 1}, {-130, -80}, [this] { host_.Video().Close(); });

    quit_ = Panel(root, "QuitQuestion", {0, 0, 0, 0.6f});
    qe::Object* box = Rect(quit_.Get(), "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 320});
    box->AddComponent<qe::Image>()->color = white;
    Label(box, "Question", QuitPrompt::kQuestion, 36, {0.15f, 0.15f, 0.2f, 1}, {0, 60}, {520, 100});
    quitYes_ =
        MakeButton(box, "Quit", "退出", {0.5f, 0.5f}, {-120, -80}, [this] { host_.Quit().Answer(true); });
    quitNo_ =
        MakeButton(box, "Stay", "取消", {0.5f, 0.5f}, {120, -80}, [this] { host_.Quit().Answer(false); });

    document_ = Panel(root, "Document", {0.97f, 0.97f, 0.95f, 1});
    documentText_ =
        Label(document_.Get(), "Text", "", 26, {0.1f, 0.1f, 0.12f, 1}, {0, -40}, {640, 1000}, {0.5f, 1});
    // Anchor and pivot both sit at the top centre, so -40 is the gap between the panel's top and
    // the text box, which hangs down from there.
    documentText_->GetComponent<qe::RectTransform>()->SetPivot({0.5f, 1});
    documentText_->alignment = qe::TextAnchor::UpperLeft;
    documentClose_ =
        MakeButton(document_.Get(), "Close", "关闭", {0.5f, 0}, {0, 90}, [this] { host_.CloseDocument(); });
}

HostOverlay::~HostOverlay() {
    // Its buttons talk to the host, so the screens go with it.
    if (root_) world_.Destroy(root_.Get());
}

void HostOverlay::Refresh() {
    if (video_) {
        bool showing = host_.Video().Showing();
        if (video_->ActiveSelf() != showing) video_->SetActive(showing);
        if (showing && countdown_) {
            // Rounded up, so 2.1 seconds left reads as 3 and the display stays at 1 until the
            // countdown really ends.
            int seconds = int(std::ceil(host_.Video().SecondsLeft()));
            countdown_->text = qe::Format("{0} 秒后获得奖励", seconds);
        }
    }
    if (quit_ && quit_->ActiveSelf() != host_.Quit().Asking()) quit_->SetActive(host_.Quit().Asking());
    bool reading = host_.DocumentOpen();
    if (document_ && document_->ActiveSelf() != reading) {
        // The text is copied only at the moment of opening, before the panel appears; a text that
        // changes while it is being read shows up only after closing and reopening.
        if (reading && documentText_) documentText_->text = host_.ShownDocument();
        document_->SetActive(reading);
    }
}
