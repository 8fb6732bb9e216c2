/*
 * Reduces the state of a running level to one number for comparison and to a line of words for
 * people. The recorder and the player both call Of, so a recorded run and its replay are measured
 * by the same rule. What is fed in, and in which order, is part of the result: a change to either
 * makes the hashes in existing replay files stop matching. An absent HUD, camera, coin or level
 * manager is left out of the hash.
 */
#include "game/diagnostics/WorldHash.h"

#include <algorithm>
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
#include "game/meta/RandomCoin.h"
#include "game/shell/App.h"

namespace {

// Word by word: recording hashes the world after every frame, so this must stay cheap.
struct Hasher {
    uint64_t h = 0xcbf29ce484222325ull;
    void Word(uint64_t w) {
        h = (h ^ w) * 0x100000001b3ull;
        // Multiplication carries changes only towards the higher bits; the shift brings them back
        // down, so the next word meets a mixed value in its low bits too.
        h ^= h >> 29;
    }
    void Int(int64_t v) { Word(uint64_t(v)); }
    // memcpy, not std::bit_cast: the browser build's library has none.
    static uint64_t Bits(float f) {
        uint32_t b = 0;
        std::memcpy(&b, &f, sizeof b);
        return b;
    }
    // Floats go in as bits, so a difference in the last place counts, and 0 and -0 hash
    // differently.
    void Floats(float a, float b) { Word(Bits(a) << 32 | Bits(b)); }
    void Float(float f) { Word(Bits(f)); }
    void Text(const std::string& s) {
        // The length goes first because the last word is padded with zeros: a 10-byte name makes
        // one full word and one holding two bytes and six zeros.
        Int(int64_t(s.size()));
        for (size_t i = 0; i < s.size(); i += 8) {
            uint64_t w = 0;
            std::memcpy(&w, s.data() + i, std::min<size_t>(8, s.size() - i));
            Word(w);
        }
    }
    void Object(const qe::Object& o) {
        if (!o.IsAlive()) return;
        Text(o.Name());
        const qe::Transform& t = o.transform();
        const qe::Vec3& p = t.LocalPosition();
        const qe::Quat& q = t.LocalRotation();
        const qe::Vec3& k = t.LocalScale();
        Floats(p.x, p.y);
        Floats(p.z, q.x);
        Floats(q.y, q.z);
        Floats(q.w, k.x);
        Floats(k.y, k.z);
        // Three children on an active object give 3 * 2 + 1 = 7. The count also fixes the shape of
        // the tree, so moving a child to another parent changes the hash.
        Int(int64_t(o.ChildCount()) << 1 | int64_t(o.ActiveSelf()));
        for (size_t i = 0; i < o.ChildCount(); ++i) Object(*o.Child(i));
    }
};

// 0 playing, 1 won, 2 + the fail type when a fail panel shows.
int Ending(const qe::World& world) {
    // An accident gives 2, lost time 3 and lost steps 4, which are also the indexes Outcome uses.
    // The second panel no longer tells the cause; its 9 lies past that table and reads as
    // "failed".
    if (auto* fail = world.FindComponent<FailPanel>()) return 2 + int(fail->m_type);
    if (world.FindComponent<FailNextPanel>()) return 9;
    LevelMgr* mgr = App::GetLevelMgr();
    // Zero cars means a win only when a level has been built; before that the count says nothing.
    return mgr && mgr->nowLevelObj && mgr->nowCarNums == 0 ? 1 : 0;
}

}  // namespace

uint64_t WorldHash::Of(const qe::World& world) {
    Hasher f;
    if (App::place && App::place->IsAlive()) f.Object(*App::place);
    if (qe::Camera* cam = qe::Camera::Main(world)) f.Object(cam->GetObject());
    if (LevelHud* hud = LevelHud::Instance) {
        f.Int(hud->nowWalk);
        f.Int(hud->usedWalk);
        f.Int(hud->isStop);
        f.Int(hud->isWaitFirstMove);
    }
    if (HomePanel* home = HomePanel::Instance) f.Int(home->nowTime);
    // Seconds and visibility share a word: 12 seconds with the bubble showing gives 25, hidden 24.
    if (RandomCoin* coin = world.FindComponent<RandomCoin>())
        f.Int(int64_t(coin->m_leftSecond) << 1 | int64_t(coin->m_obj && coin->m_obj->ActiveSelf()));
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
    if (RandomCoin* coin = world.FindComponent<RandomCoin>();
        coin && coin->m_obj && coin->m_obj->ActiveSelf())
        out += ", coin bubble " + RandomCoin::FormatTime(coin->m_leftSecond);
    return out;
}
