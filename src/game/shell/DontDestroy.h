#pragma once
// The persistent global object: lives from the first scene to the end of the run, owns the player data,
// drives the deferred calls, turns the back key into a host call and takes the host's messages.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/online/OnlineConfig.h"
#include "game/platform/HostMessageTarget.h"
#include "game/shell/Event.h"
#include "game/shell/MyTimer.h"

namespace qe {
class World;
}
class DataMgr;

class DontDestroy : public qe::Component, public HostMessageTarget {
public:
    /// The single instance, set when it is created.
    static inline DontDestroy* Instance = nullptr;
    static inline bool bUIDebug = false;
    static inline bool bLogDebug = false;
    static inline int dFrameCount = 0;
    static inline std::string sOpenId;

    /// The answers the subscription dialog takes from the host while it is open.
    class SubcribeTarget {
    public:
        virtual ~SubcribeTarget() = default;
        virtual void OnReceivePoint(int x, int y) = 0;
        virtual void OnAgreeSubcribe() = 0;
        virtual void OnDisAgreeSubcribe() = 0;
    };
    /// The open subscription dialog, or null; the dialog sets and clears it.
    static inline SubcribeTarget* sSubcribeDialog = nullptr;

    DontDestroy();
    DontDestroy(const DontDestroy&) = delete;
    ~DontDestroy() override;

    /// A root object carrying the persistent object, with its scene settings applied before it starts.
    static DontDestroy* Create(qe::World& world, bool deleteData = false, std::string name = "DontDestroy");

    // Scene settings.
    bool m_DeleteData = false;
    bool m_CollectCameraParam = false;
    std::string m_TestCode = "testcode_1";

    Event CoinChangeEvent;
    Event OpenRankEvent;
    Event ReShowYXQEvent;

    /// The player data, loaded when this object is created.
    DataMgr* GetDataMgr() const { return m_DataMgr.get(); }
    /// The online configuration; a default one is stored on first read when none was set.
    OnlineConfig& GetOnlineConfig();
    void SetOnlineConfig(OnlineConfig config) { m_OnlineConfig = std::move(config); }

    /// Runs `callback` once `seconds` of unscaled time have passed; it runs on while the game is paused.
    void DelayCall(float seconds, std::function<void()> callback);
    size_t PendingDelayCalls() const { return _myTimers.size(); }

    void ExecuteCoinChangeEvent() { CoinChangeEvent.Invoke(); }
    void ExecuteOpenRankEvent() { OpenRankEvent.Invoke(); }
    void ExecuteReShowYXQEvent() { ReShowYXQEvent.Invoke(); }

    /// The level file for a level number: levels past the last file cycle from `repeatStartLevel`.
    static int CalculateLoadedLevel(int virtualLevel, int repeatStartLevel);
    /// The reward channel: always the rewarded video.
    static int VideoOrShare() { return 1; }
    void Test();

    // Host entry points.
    void OnAndroidMsg(const std::string& msg);
    void OnUserInfo(const std::string& msg);
    void OnWXTouchEnd(const std::string& msg);
    void OnAgreeSubcribe();
    void OnDisAgreeSubcribe();
    void OpenShadow();
    void CloseShadow();
    bool OnHostMessage(const std::string& method, const std::string& arg) override;

    void OnCreate() override;
    void OnStart() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void TickTimers();

    std::unique_ptr<DataMgr> m_DataMgr;
    std::optional<OnlineConfig> m_OnlineConfig;
    // Held by pointer: a callback may add timers while its own is being ticked.
    std::vector<std::unique_ptr<MyTimer>> _myTimers;
};
