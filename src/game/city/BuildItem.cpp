/*
 * Keeps a building's models and signs in step with its state and answers taps on it.
 * SetIdThenProduce looks up data and state, then FromStateProduce requests what that state shows;
 * SetNewState and SingleCheckFrontId enter there again later. Loads are asynchronous, so model,
 * floor and sign callbacks compare a captured generation number with the current one and give up
 * when outdated. BeClicked plays an animation and then opens the upgrade panel, or shows a message
 * or bubble. SetMgr has to come first, as producing anything needs the manager.
 */
#include "game/city/BuildItem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/city/BuildExpress.h"
#include "game/city/BuildMgr.h"
#include "game/city/UpSignControl.h"
#include "game/data/DataMgr.h"
#include "game/hud/PanelHelpers.h"
#include "game/platform/SoundMgr.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/MyLog.h"
#include "game/ui/ToastUtils.h"
#include "game/ui/UIMgr.h"

namespace {

void Toast(const std::string& text) {
    if (ToastUtils::Instance) ToastUtils::Instance->Tips(text);
}

void PlayZeroClick() {
    if (SoundMgr::Instance) SoundMgr::Instance->PlayZeroClick();
}

void SetLocalZero(qe::Object& o) {
    o.transform().SetLocalPosition({0, 0, 0});
    o.transform().SetLocalRotation(qe::Quat(1, 0, 0, 0));
    o.transform().SetLocalScale({1, 1, 1});
}

// A screen mark at local zero, anchored at the canvas's bottom-left corner.
void AnchorBottomLeft(qe::Object& o) {
    o.transform().SetLocalPosition({0, 0, 0});
    if (auto* rect = o.GetComponent<qe::RectTransform>()) rect->SetAnchors({0, 0}, {0, 0});
}

void DestroyObject(qe::Object* o) {
    if (o && o->GetWorld()) o->GetWorld()->Destroy(o);
}

}  // namespace

void BuildItem::OnDestroy() {
    // The upgrade sign comes from UIMgr and is not made a child of the building here, so it is
    // removed explicitly.
    DestroySign();
}

BuildMgr* BuildItem::Mgr() const {
    // mgr_ is a plain pointer that is not cleared when the manager goes. Comparing it with the
    // current manager before use gives callers a null to test instead of a stale pointer.
    return mgr_ && BuildMgr::Current() == mgr_ ? mgr_ : nullptr;
}

int BuildItem::Coins() const {
    return Mgr() ? Mgr()->Data().GetCoin() : 0;
}

bool BuildItem::LevelReady() const {
    return data && Mgr() && data->needLevel < Mgr()->Data().GetLevel();
}

bool BuildItem::FrontReady() const {
    if (!data || !Mgr()) return false;
    for (int need : data->needUnlockIds)
        if (!Mgr()->CheckHaveSets(need) && need != 0) return false;
    return true;
}

void BuildItem::SetIdThenProduce(int buildId) {
    id = buildId;
    ProduceSelf();
}

void BuildItem::ProduceSelf() {
    if (!Mgr()) return;
    data = Mgr()->Data().GetBuildDataById(id);
    if (!data) return;
    state = Mgr()->Data().GetBuildStateById(id);
    transform().SetLocalPosition({data->buildPosX, kHeight, data->buildPosY});
    // Only the shown state becomes -1; the stored one is not written. A building stored at 2 whose
    // conditions are not met is thus shown as locked.
    if (!LevelReady() || !FrontReady()) state = -1;
    FromStateProduce(false);
}

// The animation flag matters only for states 2 and 3. Passing the state already shown reloads its
// model without animation.
void BuildItem::SetNewState(int newState) {
    bool changed = newState != state;
    state = newState;
    FromStateProduce(changed);
}

// Returns true only when this call opened the plot, so a caller can tell a change from a building
// that was already open or is still locked.
bool BuildItem::SingleCheckFrontId() {
    if (state != -1 || !LevelReady() || !FrontReady()) return false;
    state = 0;
    FromStateProduce(false);
    return true;
}

// Gives null when the asset is missing or is not a template, and callers store that null as it is.
// Whether the load is still wanted is for the caller to test beforehand.
qe::Object* BuildItem::PlaceHere(const AssetRefMgrString::Asset& asset) {
    auto tpl = std::dynamic_pointer_cast<const qe::TemplateAsset>(asset);
    if (!tpl || !tpl->root) return nullptr;
    qe::Object* o = GetWorld().Instantiate(*tpl->root, &GetObject());
    SetLocalZero(*o);
    return o;
}

void BuildItem::FromStateProduce(bool downToUp) {
    if (!Mgr() || !data) return;
    // Raised before any request is made, so loads begun for an earlier state are dropped when they
    // arrive.
    const int gen = ++produceGen_;
    qe::Ref<BuildItem> self(this);
    // A load is kept only while it answers the newest produce of a building that still exists.
    auto fresh = [self, gen] { return self && self->produceGen_ == gen; };
    const std::string model = "PackBuild" + std::to_string(data->buildType) + "_";
    switch (state) {
        case -1:
            ProduceFloor(true, false);
            return;
        case 0:
            DestroyBuild();
            ProduceFloor(false, true);
            return;
        case 1:
            DestroyBuild();
            // DestroySign has to precede ProduceUpSign: it raises signGen_, which ProduceUpSign
            // then captures. In the opposite order the new sign would be thrown away on arrival.
            DestroySign();
            ProduceUpSign();
            Mgr()->LoadBuildCity(model + "1", [self, fresh](AssetRefMgrString::Asset asset) {
                if (!fresh()) return;
                self->activeObj = self->PlaceHere(asset);
            });
            return;
        case 2:
        case 3: {
            const int target = state;
            if (target == 3) {
                if (downToUp) DestroySign();
                // The manager is told at once, without waiting for the model to load or the
                // animation to end.
                Mgr()->AddUnlockId(id);
            }
            Mgr()->LoadBuildCity(model + std::to_string(target),
                                 [self, fresh, downToUp, target](AssetRefMgrString::Asset asset) {
                                     if (!fresh()) return;
                                     // The old model stays until its replacement is at hand, so
                                     // the plot is not empty during the load. Freshness is tested
                                     // again because LaterUpEvent may wait before calling this,
                                     // and the state can change meanwhile.
                                     auto swap = [self, fresh, asset, target] {
                                         if (!fresh()) return;
                                         self->DestroyBuild();
                                         self->activeObj = self->PlaceHere(asset);
                                         if (target == 2) {
                                             self->DestroySign();
                                             self->ProduceUpSign();
                                         }
                                     };
                                     if (downToUp)
                                         self->StartRoutine(self->LaterUpEvent(swap, target));
                                     else
                                         swap();
                                 });
            return;
        }
        default:
            MyLog::Error("建筑" + GetObject().Name() + "出现错误状态");
            return;
    }
}

void BuildItem::ProduceFloor(bool locked, bool withSign) {
    if (!Mgr()) return;
    // Read, not raised: the floor and sale sign belong to the produce that asked for them, and a
    // later produce makes both outdated.
    const int gen = produceGen_;
    qe::Ref<BuildItem> self(this);
    auto fresh = [self, gen] { return self && self->produceGen_ == gen; };
    const std::string floorName = "PackUnlockFloor_" + std::to_string(data->buildLockType);
    Mgr()->AsyncLoad(floorName, [self, fresh, locked](AssetRefMgrString::Asset asset) {
        if (!fresh()) return;
        qe::Object* floor = self->PlaceHere(asset);
        self->lockFloor = floor;
        if (floor)
            if (qe::Object* lock = floor->Find("LockObj")) lock->SetActive(locked);
    });
    if (!withSign) return;
    // The sign is chosen by the coins held at the time of the request, and having exactly the
    // price counts as enough. RefreshUpSignState makes the choice again later.
    Mgr()->AsyncLoad(Coins() >= data->cost[0] ? "PackBuildWaitCan" : "PackBuildWaitCannot",
                     [self, fresh](AssetRefMgrString::Asset asset) {
                         if (!fresh()) return;
                         self->lockSign = self->PlaceHere(asset);
                     });
}

void BuildItem::DestroyBuild() {
    qe::Object& o = GetObject();
    // Runs from the last child down, so removing one cannot shift the indexes of those still to be
    // visited.
    for (size_t i = o.ChildCount(); i-- > 0;) {
        qe::Object* child = o.Child(i);
        if (!child->IsAlive()) continue;
        if (child->Name().starts_with(kCompleteEffect))
            ParticularLaterDestroy(child);
        else
            DestroyObject(child);
    }
    lockFloor.Reset();
    lockSign.Reset();
    activeObj.Reset();
}

void BuildItem::ParticularLaterDestroy(qe::Object* obj) {
    StartRoutine(DestroyLater(qe::Ref<qe::Object>(obj)));
}

// `obj` is taken by value so that the coroutine owns its Ref across the wait; if the object has
// gone by then, DestroyObject receives null and does nothing.
qe::Routine BuildItem::DestroyLater(qe::Ref<qe::Object> obj) {
    co_await qe::WaitSeconds(kEffectLife);
    DestroyObject(obj.Get());
}

void BuildItem::DestroySign() {
    // Raised even when there is no sign yet, so that one still loading is destroyed on arrival
    // instead of being attached.
    ++signGen_;
    DestroyObject(signObj.Get());
    signObj.Reset();
}

void BuildItem::ProduceUpSign() {
    // A locked building and one at the last state have no next step to pay for, so they get no
    // sign. This also keeps the index into `cost` valid: state 1 reads cost[1], the price of
    // reaching state 2.
    if (!Mgr() || !data || state < 0 || state >= DataMgr::kMaxBuildState) return;
    UIMgr* ui = Mgr()->GetUIMgr();
    if (!ui) return;
    const int price = data->cost[size_t(state)];
    const int gen = signGen_;
    qe::Ref<BuildItem> self(this);
    const qe::Vec2 offset = Mgr()->GetOffSet(data->buildLockType);
    ui->AsyncLoadUIRes(Coins() >= price ? "UpSignCan" : "UpSignCannot", UIType::Deep,
                       [self, gen, offset](qe::Object* sign) {
                           if (!sign) return;
                           // A sign that arrives after its building moved on has nothing to point at.
                           if (!self || self->signGen_ != gen) {
                               DestroyObject(sign);
                               return;
                           }
                           self->signObj = sign;
                           AnchorBottomLeft(*sign);
                           auto* control = sign->GetComponent<UpSignControl>();
                           // The sign template may come without the control, in which case it is
                           // added here.
                           if (!control) control = sign->AddComponent<UpSignControl>();
                           control->StartMove(&self->GetObject(), offset);
                       });
}

void BuildItem::RefreshUpSignState() {
    if (signObj) {
        DestroySign();
        ProduceUpSign();
    } else if (lockSign) {
        // The sale sign shares its generation with the floor, and DestroyBuild clears both, so
        // both are requested again. The bump must come before ProduceFloor, which captures the
        // number, and it also drops floor or sign loads still under way.
        ++produceGen_;
        DestroyBuild();
        ProduceFloor(false, true);
    }
}

// Lifts a part of the old model by 0.5, lowers it by 0.3, then calls `action` to swap models. Only
// the step to the last state waits for the two moves, 0.25 s each; otherwise `action` follows
// without a wait.
qe::Routine BuildItem::LaterUpEvent(std::function<void()> action, int newState) {
    // While this is set BeClicked ignores taps on stage models, so a squash cannot overlap the
    // move.
    nowScaleEvent = true;
    // Looks inside the current model for the part named after the previous stage: with buildType 4
    // and newState 2 that is "build4_1". If it is not found the moves are skipped but `action`
    // still runs.
    qe::Object* old =
        activeObj ? activeObj->FindDeep(qe::Format("build{0}_{1}", data->buildType, newState - 1)) : nullptr;
    needScaleObj = old;
    const bool wait = newState == DataMgr::kMaxBuildState;
    if (old) qe::Tween::Move(old, {0, moveUpDownY1, 0}, moveUpDownChangeTime1).SetRelative();
    if (wait) co_await qe::WaitSeconds(moveUpDownChangeTime1);
    // Fetched again through the Ref because the object may have been destroyed during the wait.
    if (qe::Object* o = needScaleObj.Get())
        qe::Tween::Move(o, {0, -moveUpDownY2, 0}, moveUpDownChangeTime2).SetRelative();
    if (wait) co_await qe::WaitSeconds(moveUpDownChangeTime2);
    action();
    nowScaleEvent = false;
}

void BuildItem::LaterScaleEvent(std::function<void()> action) {
    StartRoutine(ScaleRoutine(std::move(action)));
}

qe::Routine BuildItem::ScaleRoutine(std::function<void()> action) {
    PlayZeroClick();
    needScaleObj = activeObj;
    nowScaleEvent = true;
    // Height goes to 0.7 in 0.1 s, to 1.2 in 0.166 s and back to 1 in 0.066 s, about a third of a
    // second in all. Width stays as it is, since scaleXZ is 1.
    const std::pair<float, float> steps[] = {{scaleY, scaleChangeTime},
                                             {scaleYMoreHeight, scaleChangeTime + scaleChangeTime2},
                                             {1.0f, scaleChangeTime2}};
    for (auto [y, time] : steps) {
        if (qe::Object* o = needScaleObj.Get()) qe::Tween::Scale(o, qe::Vec3{scaleXZ, y, scaleXZ}, time);
        co_await qe::WaitSeconds(time);
    }
    // nowScaleEvent is still set while `action` runs and is cleared only afterwards.
    if (action) action();
    nowScaleEvent = false;
}

qe::Routine BuildItem::MoveRoutine(std::function<void()> action) {
    PlayZeroClick();
    needScaleObj = lockSign;
    // moveDownUpY is negative, so the sale sign dips by 0.7 and then returns, 0.2 s each way. The
    // waits and `action` take place even when no sign has loaded.
    for (float dy : {moveDownUpY, -moveDownUpY}) {
        if (qe::Object* o = needScaleObj.Get())
            qe::Tween::Move(o, {0, dy, 0}, moveDownUpChangeTime).SetRelative();
        co_await qe::WaitSeconds(moveDownUpChangeTime);
    }
    if (action) action();
}

void BuildItem::BeClicked() {
    if (!Mgr() || !data) return;
    // Blocks further taps for 0.8 s in states up to 2. The free plot relies on this, as
    // MoveRoutine does not set nowScaleEvent; its 0.4 s dip ends well within the guard.
    if (state <= 2) {
        if (_loading) return;
        _loading = true;
        qe::Ref<BuildItem> self(this);
        auto clear = [self] {
            if (self) self->_loading = false;
        };
        // With no DontDestroy to run the delay, the guard is lifted at once; otherwise _loading
        // would stay set and the building would stop answering taps.
        if (DontDestroy::Instance)
            DontDestroy::Instance->DelayCall(kQuickClickGuard, clear);
        else
            clear();
    }
    if (state < -1 || state > 3) {
        MyLog::Error("该检测状态逻辑未设置");
        return;
    }
    qe::Ref<BuildItem> self(this);
    auto open = [self] {
        if (self) self->OpenUpPanel();
    };
    switch (state) {
        case -1:
            // The level is named first when both conditions fail. If both are met but
            // SingleCheckFrontId has not yet opened the plot, the tap gives no message.
            if (!LevelReady())
                Toast(qe::Format(kNeedLevelTip, data->needLevel));
            else if (!FrontReady())
                Toast(kNeedFrontTip);
            return;
        case 0:
            StartRoutine(MoveRoutine(open));
            return;
        case 1:
        case 2:
            if (nowScaleEvent) return;
            LaterScaleEvent(open);
            return;
        default:
            if (nowScaleEvent) return;
            // A finished building has nothing to buy, so the squash gets an empty action, and the
            // message and bubble appear without waiting for it.
            LaterScaleEvent({});
            Toast(kMaxLevelTip);
            ShowExpress();
            return;
    }
}

void BuildItem::OpenUpPanel() {
    if (Mgr()) Mgr()->OpenUpPanel(id);
}

void BuildItem::ShowExpress() {
    UIMgr* ui = Mgr() ? Mgr()->GetUIMgr() : nullptr;
    if (!ui) return;
    const int n = PanelHelpers::RandomInt(1, kExpressCount + 1);
    const bool left = PanelHelpers::RandomInt(0, 2) == 1;
    qe::Ref<BuildItem> self(this);
    ui->AsyncLoadUIRes(qe::Format("MaxLevelExpress{0}{1}", left ? "Left" : "Right", n), UIType::Deep,
                       [self, left](qe::Object* bubble) {
                           if (!bubble) return;
                           // Only the building's existence is tested, not a generation: the bubble
                           // belongs to the building and not to a particular load of its model.
                           // Without a building it would have nothing to follow, so it is
                           // destroyed.
                           if (!self) {
                               DestroyObject(bubble);
                               return;
                           }
                           AnchorBottomLeft(*bubble);
                           auto* express = bubble->GetComponent<BuildExpress>();
                           if (!express) express = bubble->AddComponent<BuildExpress>();
                           express->StartMove(&self->GetObject(), left);
                       });
}
