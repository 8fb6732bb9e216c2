#pragma once
// The application object of the puzzle scene: starts the scene's managers in order, maps level numbers
// to level files and caches them, and answers the skin and task questions of the UI.
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/level/CameraParamsSO.h"
#include "game/level/LevelDataSO.h"
#include "game/meta/SkinInfo.h"
#include "game/meta/TaskSO.h"

class LevelMgr;
class ResMgr;
class UIMgr;

class DataMgr;
class SoundMgr;

class App : public qe::Component {
public:
    static constexpr int MaxLevel = 500;
    static constexpr float kOnlineTickSeconds = 60.0f;

    /// The steps of the scene's start that the resource, UI, level and HUD code fill in as they join.
    /// Each runs only when set; App keeps their order.
    struct StartSteps {
        std::function<void(App&)> ensureCameraAdapter;  ///< camera-parameter collection mode
        std::function<void(App&)> createResMgr;
        std::function<void(App&)> createUIMgr;
        std::function<void(App&)> createLevelMgr;
        std::function<void(App&)>
            openHomePanel;  ///< "HomePanel" on the Main layer, stretched over its parent
        std::function<void(App&)> loadLevel;
    };
    static inline StartSteps sStartSteps;

    App() = default;
    App(const App&) = delete;

    // Scene settings.
    CameraParamsSO m_CameraParams;
    std::vector<SkinInfo> m_Particles;
    std::vector<SkinInfo> m_Cars;
    std::vector<SkinInfo> m_Persons;
    std::vector<TaskSO> m_Tasks;
    qe::Ref<qe::Camera> m_UICamera;

    static inline qe::Object* obj = nullptr;
    /// The parent under which each level is built ("3D"/"Place").
    static inline qe::Object* place = nullptr;
    static App* Instance() { return instance; }
    /// The scene's managers, made by the start steps; they go with the scene.
    static inline std::shared_ptr<::ResMgr> sResMgr;
    static inline std::shared_ptr<::UIMgr> sUIMgr;
    static ::ResMgr* GetResMgr() { return sResMgr.get(); }
    static ::UIMgr* GetUIMgr() { return sUIMgr.get(); }
    static inline std::shared_ptr<::LevelMgr> sLevelMgr;
    static ::LevelMgr* GetLevelMgr() { return sLevelMgr.get(); }
    qe::Camera* UICamera() const { return m_UICamera.Get(); }
    /// The player data of the persistent object.
    static ::DataMgr* DataMgr();
    static ::SoundMgr* SoundMgr();

    bool canToMove = true;
    int maxSkinLevel = INT_MIN;
    /// Parsed level files by file number; shared, never to be changed by callers.
    std::map<int, LevelDataSO> LevelDataDic;
    /// Swipes of each file's recorded solution, read once.
    std::map<int, int> LevelParDic;
    bool levelParRead = false;

    /// The file number of a level number: past the last file, levels cycle through files 2 to 500.
    static int LevelFileNumber(int level);
    /// The parsed level file of a level number, read once per scene visit; null (and an error naming the
    /// file) when the file is missing or malformed.
    const LevelDataSO* GetLevelData(int level);
    /// The fewest swipes known for a level number (its file's recorded solution); 0 when its entry or the
    /// whole solutions file is missing (the file once logged).
    int GetLevelPar(int level);

    /// The smallest unlock level of a level skin at or above `level` (above it unless `bigAndSame`); 10000
    /// when none.
    int GetTarget(float level, bool bigAndSame) const;
    /// Sets maxSkinLevel to the largest unlock level of the level skins.
    void GetMaxSkinLevel();
    /// Unlocks every level skin whose unlock level is at most `level`: trail effects, then cars, then
    /// pedestrians.
    void CheckAndUnLockLevelSome(int level);
    /// Ids of the tasks, in catalogue order, whose progress has reached their total.
    std::vector<int> GetHaveTaskComplete() const;
    /// Today's value of task `id` (cars out by size, all cars, whole minutes played); 0 and an error for an
    /// unknown id.
    int GetTaskValue(int id) const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void GameInit();
    void GameStart();
    qe::Routine OnlineTime();
    template <class Fn>
    void ForEachLevelSkin(Fn fn) const;

    static inline App* instance = nullptr;
};
