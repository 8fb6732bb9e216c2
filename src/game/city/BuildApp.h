#pragma once
// The application object of the city scene: finds the placement root, makes the scene's resource, UI and
// city managers, and opens the loading panel. Its statics are cleared when the scene ends, so panels tell
// the city from the puzzle by which application object exists.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class BuildMgr;
class DataMgr;
class ResMgr;
class SoundMgr;
class UIMgr;

class BuildApp : public qe::Component {
public:
    static constexpr const char* kLoadingPanel = "BuildLoadingPanel";

    static inline qe::Object* obj = nullptr;
    /// "3D"/"Place": ground, buildings, ambient cars and birds go under it.
    static inline qe::Object* place = nullptr;
    static BuildApp* Instance() { return instance; }
    static inline std::shared_ptr<::ResMgr> sResMgr;
    static inline std::shared_ptr<::UIMgr> sUIMgr;
    static inline std::shared_ptr<::BuildMgr> sBuildMgr;
    static ::ResMgr* GetResMgr() { return sResMgr.get(); }
    static ::UIMgr* GetUIMgr() { return sUIMgr.get(); }
    static ::BuildMgr* GetBuildMgr() { return sBuildMgr.get(); }
    static ::DataMgr* DataMgr();
    static ::SoundMgr* SoundMgr();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static inline BuildApp* instance = nullptr;
};
