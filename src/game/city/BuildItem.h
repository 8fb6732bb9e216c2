#pragma once
// One building of the city: shows its state (locked plot, free plot with a sale sign, stage 1, 2 or 3
// model), reacts to taps, and plays the squash, rise and dip animations of a purchase.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/city/BuildData.h"
#include "game/resources/AssetRefMgrString.h"

class BuildMgr;

class BuildItem : public qe::Component {
public:
    static constexpr float scaleXZ = 1.0f;
    static constexpr float scaleY = 0.7f;
    static constexpr float scaleYMoreHeight = 1.2f;
    static constexpr float scaleChangeTime = 0.1f;
    static constexpr float scaleChangeTime2 = 0.066f;
    static constexpr float moveDownUpY = -0.7f;
    static constexpr float moveDownUpChangeTime = 0.2f;
    static constexpr float moveUpDownY1 = 0.5f;
    static constexpr float moveUpDownY2 = 0.3f;
    static constexpr float moveUpDownChangeTime1 = 0.25f;
    static constexpr float moveUpDownChangeTime2 = 0.25f;
    static constexpr float kQuickClickGuard = 0.8f;
    static constexpr float kEffectLife = 10.0f;
    static constexpr float kHeight = 0.1f;
    static constexpr int kExpressCount = 5;
    static constexpr const char* kUpPanel = "BuildUpPanel";
    static constexpr const char* kCompleteEffect = "Build3DUpEffctPre3";
    static constexpr const char* kNeedLevelTip = "需要通过{0}关后解锁";
    static constexpr const char* kNeedFrontTip = "前置建筑未解锁";
    static constexpr const char* kMaxLevelTip = "该建筑已经达到最大等级";

    int id = 0;
    /// Shown state: -1 locked, 0..3 as stored.
    int state = 0;
    const BuildData* data = nullptr;
    qe::Ref<qe::Object> lockFloor;
    qe::Ref<qe::Object> lockSign;
    qe::Ref<qe::Object> activeObj;
    qe::Ref<qe::Object> signObj;
    qe::Ref<qe::Object> needScaleObj;
    bool nowScaleEvent = false;
    bool _loading = false;

    /// The manager this building answers to; set by the manager before SetIdThenProduce.
    void SetMgr(BuildMgr* mgr) { mgr_ = mgr; }
    void SetIdThenProduce(int buildId);
    /// Re-produces for a new state, animated when it differs from the shown one.
    void SetNewState(int newState);
    /// A locked building whose level and prerequisites are now met becomes a free plot (no animation).
    bool SingleCheckFrontId();
    void FromStateProduce(bool downToUp);
    void BeClicked();
    /// Re-chooses the affordable / not affordable signs after the coins changed.
    void RefreshUpSignState();
    /// Squash and stretch of the stage model, then `action`.
    void LaterScaleEvent(std::function<void()> action);
    /// Destroys `obj` kEffectLife seconds from now.
    void ParticularLaterDestroy(qe::Object* obj);

    /// Whether the player's level has passed the building's level requirement.
    bool LevelReady() const;
    /// Whether every prerequisite is complete.
    bool FrontReady() const;

    void OnDestroy() override;

private:
    void ProduceSelf();
    /// Removes every child; the completion effect is left to go 10 s later.
    void DestroyBuild();
    void ProduceUpSign();
    void DestroySign();
    /// The floor (its "LockObj" shown when `locked`), and for a free plot the sale sign.
    void ProduceFloor(bool locked, bool withSign);
    void OpenUpPanel();
    void ShowExpress();
    qe::Routine LaterUpEvent(std::function<void()> action, int newState);
    qe::Routine ScaleRoutine(std::function<void()> action);
    qe::Routine MoveRoutine(std::function<void()> action);
    qe::Routine DestroyLater(qe::Ref<qe::Object> obj);
    /// Places a loaded template under this building; null when the load is stale.
    qe::Object* PlaceHere(const AssetRefMgrString::Asset& asset);
    int Coins() const;
    /// The manager while it is the open city's.
    BuildMgr* Mgr() const;

    BuildMgr* mgr_ = nullptr;
    // Every produce and sign refresh bumps these; a load answering an older one is dropped.
    int produceGen_ = 0;
    int signGen_ = 0;
};
