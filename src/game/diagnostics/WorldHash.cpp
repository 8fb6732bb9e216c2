#include "game/diagnostics/WorldHash.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/hud/FailNextPanel.h"
#include "game/hud/FailPanel.h"
#include "game/hud/HomePanel.h"
#include "game/hud/LevelHud.h"
#include "game/hud/WinPanel.h"
#include "game/level/LevelMgr.h"
#include "game/shell/App.h"

namespace {

struct Fnv {
    uint64_t h = 0xcbf29ce484222325ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001b3ull;
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    void Float(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);  // the browser's library has no std::bit_cast
        Bytes(&bits, sizeof bits);
    }
    void Text(const std::string& s) {
        Int(int64_t(s.size()));
        Bytes(s.data(), s.size());
    }
    void Object(const qe::Object& o) {
        if (!o.IsAlive()) return;
        Text(o.Name());
        Int(o.ActiveSelf());
        const qe::Transform& t = o.transform();
        for (int i = 0; i < 3; ++i) Float(t.LocalPosition()[i]);
        for (int i = 0; i < 4; ++i) Float(t.LocalRotation()[i]);
        for (int i = 0; i < 3; ++i) Float(t.LocalScale()[i]);
        Int(int64_t(o.ChildCount()));
        for (size_t i = 0; i < o.ChildCount(); ++i) Object(*o.Child(i));
    }
};

// 0 playing, 1 won, 2 + the fail type when a fail panel shows.
int Ending(const qe::World& world) {
    if (auto* fail = world.FindComponent<FailPanel>()) return 2 + int(fail->m_type);
    if (world.FindComponent<FailNextPanel>()) return 9;
    LevelMgr* mgr = App::GetLevelMgr();
    return mgr && mgr->nowLevelObj && mgr->nowCarNums == 0 ? 1 : 0;
}

}  // namespace

uint64_t WorldHash::Of(const qe::World& world) {
    Fnv f;
    if (App::place && App::place->IsAlive()) f.Object(*App::place);
    if (qe::Camera* cam = qe::Camera::Main(world)) f.Object(cam->GetObject());
    if (LevelHud* hud = LevelHud::Instance) {
        f.Int(hud->nowWalk);
        f.Int(hud->usedWalk);
        f.Int(hud->isStop);
        f.Int(hud->isWaitFirstMove);
    }
    if (HomePanel* home = HomePanel::Instance) f.Int(home->nowTime);
    if (LevelMgr* mgr = App::GetLevelMgr()) {
        f.Int(mgr->nowCarNums);
        f.Int(int64_t(mgr->canRemoveList.size()));
        f.Int(mgr->isWaitingCar);
    }
    f.Float(world.time.timeScale);
    f.Int(Ending(world));
    return f.h;
}

std::string WorldHash::Outcome(const qe::World& world) {
    static constexpr const char* kEndings[] = {"playing", "won", "ran over a pedestrian", "out of time",
                                               "out of steps"};
    int e = Ending(world);
    std::string out = e < 5 ? kEndings[e] : "failed";
    if (LevelHud* hud = LevelHud::Instance)
        out += qe::Format(", {0} steps used, {1} left", hud->usedWalk, hud->nowWalk);
    if (HomePanel* home = HomePanel::Instance) out += qe::Format(", {0} s left", home->nowTime);
    if (LevelMgr* mgr = App::GetLevelMgr()) out += qe::Format(", {0} cars to go", mgr->nowCarNums);
    return out;
}
