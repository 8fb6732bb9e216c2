/*
 * Sells the next stage of one building and plays out the purchase. SetData binds a building id,
 * which Up needs before it will act; Up then takes the coins and writes the new stage before any
 * animation begins. AfterUp runs the show as a routine, with isUp set so that neither another
 * purchase nor the close button can cut in. Close works once: without a purchase it removes the
 * panel directly, otherwise a build effect is loaded onto the building first and camera control is
 * passed on.
 */
#include "game/city/BuildUpPanel.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UITween.h"
#include "game/city/BuildItem.h"
#include "game/city/BuildMgr.h"
#include "game/data/DataMgr.h"
#include "game/hud/PanelOpener.h"
#include "game/platform/SoundMgr.h"
#include "game/resources/AssetRefMgrString.h"
#include "game/resources/ResCache.h"
#include "game/shell/EventMgr.h"
#include "game/shell/EventType.h"
#include "game/ui/ToastUtils.h"
#include "game/ui/UIExtend.h"
#include "game/ui/UIMgr.h"

namespace {

constexpr qe::Vec2 kLeftRibbonEnd{-145, -70};
constexpr qe::Vec2 kRightRibbonEnd{140.5f, -71.7f};
// Added to the z angle of the left ribbon and subtracted from that of the right one, so they turn
// opposite ways.
constexpr float kRibbonTurn = 90;

void SetActive(qe::Object* o, bool on) {
    if (o) o->SetActive(on);
}

qe::RectTransform* RectOf(qe::Object* o) {
    return o ? o->GetComponent<qe::RectTransform>() : nullptr;
}

}  // namespace

BuildMgr* BuildUpPanel::Mgr() const {
    return BuildMgr::Current();
}

void BuildUpPanel::OnCreate() {
    // Only one panel at a time: a second instance is discarded by whoever opened it.
    if (!Instance) Instance = this;
    UIExtend::Excute(closeBtn.Get(), [this] { Btn_Close(); });
    UIExtend::Excute(buildUpBtn.Get(), [this] { Up(); });
}

void BuildUpPanel::OnDestroy() {
    // A discarded second panel must not clear the registration of the first.
    if (Instance == this) Instance = nullptr;
}

// Without a manager this reads 0, the same as a building not yet started.
int BuildUpPanel::State() const {
    BuildMgr* mgr = Mgr();
    return mgr ? mgr->Data().GetBuildStateById(id) : 0;
}

void BuildUpPanel::SetData(int buildId) {
    BuildMgr* mgr = Mgr();
    if (!mgr) return;
    id = buildId;
    // An unknown id leaves data null, and Up and SetIcon then refuse to work.
    data = mgr->Data().GetBuildDataById(id);
    if (!data) return;
    int state = State();
    ShowPrice(state);
    SetIcon(false);
    if (levelDes) levelDes->text = std::to_string(state) + "/3";
    // State 1 shows "1/3" and a fill of about 0.33.
    if (levelSlider) levelSlider->SetFillAmount(float(state) / 3.0f);
}

// A complete building has no next price: it shows the row without one.
void BuildUpPanel::ShowPrice(int state) {
    // The range is tested before cost is indexed, and a cost of 0 also counts as no price. Callers
    // must have checked data for null.
    bool priced = state >= 0 && state < DataMgr::kMaxBuildState && data->cost[size_t(state)] != 0;
    if (priced && need) need->text = std::to_string(data->cost[size_t(state)]);
    SetActive(needObj.Get(), priced);
    SetActive(noNeedObj.Get(), !priced);
}

void BuildUpPanel::OnStart() {
    qe::World& world = GetWorld();
    if (auto* mask = maskTra.Get()) mask->SetSizeDelta({float(world.screenWidth), float(world.screenHeight)});
    rememberArrowsPos.clear();
    for (auto& arrow : arrowsTra) {
        qe::RectTransform* rect = RectOf(arrow.Get());
        // An arrow without a rectangle still gets an entry, so both lists keep matching indexes.
        rememberArrowsPos.push_back(rect ? rect->AnchoredPosition() : qe::Vec2{0, 0});
    }
    // Camera gestures stay off while the panel is open; Close has to give them back on each of its
    // paths.
    if (BuildMgr* mgr = Mgr()) mgr->SetControl(false);
    SetActive(activeObj.Get(), true);
    SetActive(invalidObj.Get(), false);
    isUp = false;
    // The ribbons belong to an unstarted building: UpEffectMove flies them away only on reaching
    // stage 1.
    if (State() == 0) {
        SetActive(leftTra.Get(), true);
        SetActive(rightTra.Get(), true);
    }
}

// With up false the picture is of the stage on sale, with up true of the stage just bought. At
// state 1 that means picture 2 or picture 1.
void BuildUpPanel::SetIcon(bool up) {
    if (!data) return;
    int state = State();
    // The last stage's picture stands for a complete building too.
    int stage = std::clamp(up ? state : state + 1, 1, DataMgr::kMaxBuildState);
    std::string key = qe::Format(kIconPath, data->buildType, stage);
    AssetRefMgrString* refs = AssetRefMgrString::Instance;
    if (!refs) return;
    qe::Ref<qe::Object> icon = iconPar;
    refs->GetSprite(key, [icon, key](std::shared_ptr<const qe::SpriteAsset> sprite) {
        qe::Object* o = icon.Get();
        // The sprite may arrive after the panel has gone, so the callback holds a reference to the
        // icon instead of this.
        if (!sprite || !o || !o->ActiveInHierarchy()) return;
        if (auto* image = o->GetComponent<qe::Image>()) image->sprite = key;
    });
}

void BuildUpPanel::Btn_Close() {
    if (isUp) return;
    Close();
}

void BuildUpPanel::Up() {
    if (isUp || closing || !data) return;
    BuildMgr* mgr = Mgr();
    if (!mgr) return;
    DataMgr& player = mgr->Data();
    int state = State();
    if (state < 0 || state >= DataMgr::kMaxBuildState) return;
    isUp = true;
    // cost is indexed by the current state: at state 1, cost[1] buys stage 2. Having exactly the
    // price is enough, and 500 coins less a price of 300 leave 200.
    int price = data->cost[size_t(state)];
    int coins = player.GetCoin();
    if (coins < price) {
        if (UIMgr* ui = mgr->GetUIMgr(); ui && ResCache::Instance && ResCache::Instance->Contains(kCoinPanel))
            ui->AsyncLoadUIRes(kCoinPanel, UIType::Pop, [](qe::Object* shop) { PanelOpener::Stretch(shop); });
        if (ToastUtils::Instance) ToastUtils::Instance->Tips(kNoCoinTip);
        // isUp is still true here, so this calls Close directly; Btn_Close would return without
        // closing.
        Close();
        return;
    }
    player.SetCoin(coins - price);
    player.SetBuildState(id, state + 1);
    // Sent after SetCoin, so a listener reading the balance gets the reduced amount.
    EventMgr::Instance().Excute(EventType::RefreshBuildMainCoinEvent);
    mgr->RefreshBuildItemForState(id, state + 1);
    // The coins went down: the other buildings' signs may no longer be affordable.
    mgr->CoinInsteadSign(id);
    // Makes Close take the path with the build effect.
    haveUped = true;
    StartRoutine(AfterUp(state + 1));
}

qe::Routine BuildUpPanel::AfterUp(int newState) {
    if (SoundMgr* sound = SoundMgr::Instance) {
        if (newState == DataMgr::kMaxBuildState)
            sound->PlayFullBuildClick();
        else
            sound->PlayUpgradeClick();
    }
    const float final = float(newState) / 3.0f;
    const float fill = levelSlider ? levelSlider->FillAmount() : 0;
    // The time the slider needs at 0.015 per 0.02 seconds, shared by the other effects. From 1/3
    // to 2/3 it is 0.333 * 0.02 / 0.015, about 0.44 seconds.
    effectCostTime = (final - fill) * kSliderTick / kSliderStep;

    const float t = effectCostTime * 0.5f;
    if (qe::Object* icon = iconPar.Get()) {
        qe::RectTransform* rect = RectOf(icon);
        qe::Vec2 home = rect ? rect->AnchoredPosition() : qe::Vec2{0, 0};
        auto seq = qe::Sequence::Create(icon);
        // Each Join runs beside the Append before it: squash and rise in the first half, then back
        // to full size and home in the second.
        seq.Append(qe::Tween::Scale(icon, qe::Vec3{kBounceScaleX, 1, kBounceScaleZ}, t));
        if (rect) seq.Join(qe::AnchoredMove(rect, home + qe::Vec2{0, kBounceRise}, t));
        seq.Append(qe::Tween::Scale(icon, 1.0f, t));
        if (rect) seq.Join(qe::AnchoredMove(rect, home, t));
    }
    if (newState != DataMgr::kMaxBuildState) ShowPrice(newState);
    // A panel opened at state 0 already shows picture 1, so the first purchase has nothing to
    // change.
    if (newState != 1) SetIcon(true);
    if (isUseUpEffect) {
        // An earlier purchase on this panel left the arrows raised and the ring enlarged; without
        // this reset the next one would start from there.
        for (size_t i = 0; i < arrowsTra.size() && i < rememberArrowsPos.size(); ++i)
            if (qe::RectTransform* rect = RectOf(arrowsTra[i].Get()))
                rect->SetAnchoredPosition(rememberArrowsPos[i]);
        if (qe::Object* ring = upCircleTra.Get()) ring->transform().SetLocalScale({1, 1, 1});
    }
    UpEffectMove(newState);

    if (qe::Image* slider = levelSlider.Get()) {
        while (slider->FillAmount() < final) {
            co_await qe::WaitSeconds(kSliderTick);
            // The slider can disappear during the wait, so it is checked again before use.
            if (!levelSlider) break;
            // The cap makes the last step land exactly on final, which ends the loop.
            slider->SetFillAmount(std::min(final, slider->FillAmount() + kSliderStep));
        }
    }
    if (levelDes) levelDes->text = std::to_string(newState) + "/3";
    if (upClose) {
        co_await qe::WaitSeconds(kUpCloseDelay);
        isUp = false;
        Close();
        co_return;
    }
    // Below the last stage the panel stays open and the next stage can be bought at once.
    isUp = false;
    if (newState == DataMgr::kMaxBuildState) Close();
}

void BuildUpPanel::UpEffectMove(int stage) {
    isUseUpEffect = true;
    for (auto& arrow : arrowsTra) SetActive(arrow.Get(), true);
    if (qe::Object* ring = upCircleTra.Get()) {
        ring->SetActive(true);
        qe::Ref<qe::Object> ringRef(ring);
        qe::Tween::Scale(ring, kRingScale, effectCostTime).OnComplete([ringRef] {
            if (ringRef) ringRef->SetActive(false);
        });
    }
    if (stage == 1) {
        const std::pair<qe::Ref<qe::Object>, std::pair<float, qe::Vec2>> ribbons[] = {
            {leftTra, {kRibbonTurn, kLeftRibbonEnd}}, {rightTra, {-kRibbonTurn, kRightRibbonEnd}}};
        for (const auto& [ribbon, motion] : ribbons) {
            qe::Object* o = ribbon.Get();
            if (!o) continue;
            if (auto* image = o->GetComponent<qe::Image>()) qe::Fade(image, kRibbonFade, effectCostTime);
            qe::Tween::LocalRotate(o, o->transform().LocalEuler() + qe::Vec3{0, 0, motion.first},
                                   effectCostTime, qe::RotateMode::Beyond360);
            qe::Ref<qe::Object> ref(o);
            // A ribbon is destroyed, not hidden, since a building reaches stage 1 only once here.
            // One without a rectangle cannot fly and goes immediately.
            auto gone = [ref] {
                if (ref && ref->GetWorld()) ref->GetWorld()->Destroy(ref.Get());
            };
            if (qe::RectTransform* rect = RectOf(o))
                qe::AnchoredMove(rect, motion.second, effectCostTime).OnComplete(gone);
            else
                gone();
        }
    }
    StartRoutine(LaunchArrows());
}

void BuildUpPanel::RiseArrow(size_t i) {
    // LaunchArrows asks for arrows 0 and 1 unconditionally, so a shorter list has to be tolerated.
    if (i >= arrowsTra.size()) return;
    qe::Object* arrow = arrowsTra[i].Get();
    qe::RectTransform* rect = RectOf(arrow);
    if (!rect) return;
    qe::Ref<qe::Object> ref(arrow);
    qe::AnchoredMove(rect, rect->AnchoredPosition() + qe::Vec2{0, arrowsUp}, effectCostTime)
        .OnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
}

// Arrow 0 rises at once, arrow 1 after 0.05 seconds with the default wait, and all the rest
// together after 0.1.
qe::Routine BuildUpPanel::LaunchArrows() {
    RiseArrow(0);
    co_await qe::WaitSeconds(arrowsAwait);
    RiseArrow(1);
    co_await qe::WaitSeconds(arrowsAwait);
    for (size_t i = 2; i < arrowsTra.size(); ++i) RiseArrow(i);
}

void BuildUpPanel::Close() {
    if (closing) return;
    closing = true;
    // A second tap while the effect loads must not buy or close twice.
    if (closeBtn) closeBtn->SetInteractable(false);
    if (buildUpBtn) buildUpBtn->SetInteractable(false);
    BuildMgr* mgr = Mgr();
    if (!haveUped || !mgr) {
        if (mgr) mgr->SetControl(true);
        DestroySelf();
        return;
    }
    // Copied now because finish may run later, when the panel can no longer be asked.
    const int state = State();
    const int buildId = id;
    qe::Ref<BuildUpPanel> self(this);
    auto finish = [self, state, buildId] {
        BuildMgr* m = BuildMgr::Current();
        if (m) {
            // Control stays off for a completed building; CutRibbonControl::Finish turns it on
            // when the cutting ends.
            if (state == DataMgr::kMaxBuildState)
                m->CutRibbon(buildId);
            else
                m->SetControl(true);
        }
        if (self) self->DestroySelf();
    };
    std::string effect = "Build3DUpEffctPre" + std::to_string(state);
    // For state 2 the name ends in "Pre2". An effect that is not in the cache is skipped, and the
    // closing goes on without it.
    if (!ResCache::Instance || !ResCache::Instance->Contains(effect)) {
        finish();
        return;
    }
    mgr->AsyncLoad(effect, [buildId, finish](AssetRefMgrString::Asset asset) {
        BuildMgr* m = BuildMgr::Current();
        BuildItem* item = m ? m->GetBuildItem(buildId) : nullptr;
        auto tpl = std::dynamic_pointer_cast<const qe::TemplateAsset>(asset);
        if (item && tpl && tpl->root) {
            if (SoundMgr* sound = SoundMgr::Instance) sound->PlayBuildAppear();
            // The effect becomes a child of the building, not of the panel, because finish
            // destroys the panel right afterwards.
            qe::Object* fx = item->GetWorld().Instantiate(*tpl->root, &item->GetObject());
            fx->transform().SetLocalPosition({0, 0, 0});
            fx->transform().SetLocalRotation(qe::Quat(1, 0, 0, 0));
            fx->transform().SetLocalScale({1, 1, 1});
            item->ParticularLaterDestroy(fx);
        }
        // Runs even when the asset or the building is missing; otherwise the panel would stay and
        // gestures would remain off.
        finish();
    });
}

void BuildUpPanel::DestroySelf() {
    GetWorld().Destroy(&GetObject());
}
