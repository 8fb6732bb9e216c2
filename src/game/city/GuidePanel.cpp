#include "game/city/GuidePanel.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/city/BuildApp.h"
#include "game/city/BuildMgr.h"
#include "game/city/BuildUpPanel.h"
#include "game/city/MyController.h"
#include "game/data/DataMgr.h"
#include "game/shell/EventMgr.h"
#include "game/shell/EventType.h"
#include "game/ui/UIExtend.h"

namespace {

void Place(qe::Object* o, qe::Vec2 pos, qe::Vec2 size) {
    auto* r = o ? o->GetComponent<qe::RectTransform>() : nullptr;
    if (!r) return;
    r->SetAnchorMin({0.5f, 0.5f});
    r->SetAnchorMax({0.5f, 0.5f});
    r->SetAnchoredPosition(pos);
    r->SetSizeDelta(size);
}

void Show(qe::Object* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

std::vector<GuideData> GuidePanel::CitySteps() {
    std::vector<GuideData> steps(3);
    steps[0] = {1,
                true,
                "市长！欢迎来到您的城市，让我们建造第一座建筑吧！",
                45,
                {30, 50},
                {105, 105},
                {58, 10},
                false,
                [] {
                    // The upgrade panel of the first building, closing itself after the next upgrade.
                    if (BuildMgr* mgr = BuildApp::GetBuildMgr())
                        mgr->OpenUpPanel(kFirstBuild, [](BuildUpPanel& panel) { panel.SetUpClose(); });
                },
                true};
    steps[1] = {2, true, "点击\"升级\"按钮建造吧！", 45, {0, -235}, {295, 95}, {138, -280}, false, {}};
    steps[2] = {3,
                true,
                "非常好！\r\n为您感到骄傲，我的市长！\r\n让我们去游戏中赚取更多的金币来建造你的城市吧！",
                35,
                {0, -520},
                {240, 80},
                {90, -570},
                true,
                {}};
    return steps;
}

void GuidePanel::OnCreate() {
    guideIndex = -1;
    guideDatas = CitySteps();
    if (auto* r = closeBtn ? closeBtn->GetObject().GetComponent<qe::RectTransform>() : nullptr)
        closeHome_ = r->AnchoredPosition();
    qe::Ref<GuidePanel> self(this);
    UIExtend::Excute(closeBtn.Get(), [self] {
        if (self) self->Close();
    });
    listener_ = Event::Listener([self] {
        if (self) self->RefreshStep();
    });
    EventMgr::Instance().AddListener(EventType::ShowNewGuideEvent, listener_);
}

void GuidePanel::OnStart() {
    if (MyController* cam = MyController::Instance) {
        cam->SetControl(false);
        // Panels opened and closed under the guide turn the control back on; the hold keeps it off.
        cam->Hold(true);
        holding_ = true;
    }
    RefreshStep();
}

void GuidePanel::OnDestroy() {
    Unlisten();
    Release();
}

void GuidePanel::Release() {
    if (!holding_) return;
    holding_ = false;
    if (MyController* cam = MyController::Instance) cam->Hold(false);
}

void GuidePanel::Unlisten() {
    if (EventMgr::Instance().HasKey(EventType::ShowNewGuideEvent))
        EventMgr::Instance().RemoveListener(EventType::ShowNewGuideEvent, listener_);
    listener_ = {};
}

void GuidePanel::InvokeIndexAction(int index) {
    if (index < 0 || index >= int(guideDatas.size())) return;
    if (auto action = guideDatas[size_t(index)].needAddAc) action();
}

void GuidePanel::RefreshStep() {
    if (guideIndex + 1 >= int(guideDatas.size())) return;
    ++guideIndex;
    const GuideData& step = guideDatas[size_t(guideIndex)];
    Show(introduceObj.Get(), step.introduce);
    if (introduceText) {
        introduceText->fontSize = step.fontsize;
        introduceText->text = step.introduceText;
    }
    PlaceStep(step);
    if (closeBtn) Show(&closeBtn->GetObject(), step.canClose);
}

void GuidePanel::LateUpdate() {
    // A desktop window may change shape under the guide.
    if (guideIndex >= 0 && guideIndex < int(guideDatas.size()) && guideDatas[size_t(guideIndex)].inCity)
        PlaceStep(guideDatas[size_t(guideIndex)]);
}

void GuidePanel::PlaceStep(const GuideData& step) {
    qe::Vec2 pos = step.clickPos + CityShift(step);
    qe::Vec2 keep = KeepOnScreen(pos, step.clickArea);
    pos += keep;
    Place(clickTra.Get(), pos, step.clickArea);
    PlaceShade(pos, step.clickArea);
    // The finger keeps its place beside the hole.
    qe::Vec2 shift = pos - step.clickPos;
    if (auto* r = fingerTra ? fingerTra->GetComponent<qe::RectTransform>() : nullptr)
        r->SetAnchoredPosition(step.fingerPos + shift);
    // The close button lies under the last hole and goes along with it.
    if (auto* r = closeBtn ? closeBtn->GetObject().GetComponent<qe::RectTransform>() : nullptr)
        r->SetAnchoredPosition(closeHome_ + keep);
}

qe::Vec2 GuidePanel::KeepOnScreen(qe::Vec2 pos, qe::Vec2 area) const {
    const qe::World& world = GetWorld();
    if (world.screenWidth <= 0 || world.screenHeight <= 0) return {0, 0};
    // Steps are laid out on the reference screen; a shorter one must not push a hole past its edge.
    qe::Vec2 half =
        qe::Vec2{qe::Canvas::kReferenceWidth,
                 qe::Canvas::kReferenceWidth * float(world.screenHeight) / float(world.screenWidth)} *
            0.5f -
        area * 0.5f;
    half = glm::max(half, qe::Vec2{0, 0});
    return glm::clamp(pos, -half, half) - pos;
}

qe::Vec2 GuidePanel::CityShift(const GuideData& step) const {
    const qe::World& world = GetWorld();
    if (!step.inCity || world.screenWidth <= 0 || world.screenHeight <= 0) return {0, 0};
    // The canvas is 720 units wide on every screen and the city camera keeps its vertical view angle, so
    // the city's picture around the centre shows at (reference aspect / this aspect) of its size on the
    // reference screen, where the step was laid out.
    float aspect = float(world.screenWidth) / float(world.screenHeight);
    float picture = (kReference.x / kReference.y) / aspect;
    return step.clickPos * (picture - 1);
}

void GuidePanel::PlaceShade(qe::Vec2 pos, qe::Vec2 area) {
    // Generous pieces so the frame covers any screen the overlay is stretched over.
    constexpr float big = 4000;
    qe::Vec2 half = area * 0.5f;
    Place(shadeTop.Get(), {pos.x, pos.y + half.y + big / 2}, {big * 2, big});
    Place(shadeBottom.Get(), {pos.x, pos.y - half.y - big / 2}, {big * 2, big});
    Place(shadeLeft.Get(), {pos.x - half.x - big / 2, pos.y}, {big, area.y});
    Place(shadeRight.Get(), {pos.x + half.x + big / 2, pos.y}, {big, area.y});
}

void GuidePanel::Close() {
    if (closed_) return;
    closed_ = true;
    Release();
    if (MyController* cam = MyController::Instance) cam->SetControl(true);
    if (DataMgr* data = BuildApp::DataMgr()) data->SetBuildGuide(true);
    Unlisten();
    GetWorld().Destroy(&GetObject());
}
