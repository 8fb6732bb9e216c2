#include "game/diagnostics/ReplayPlayer.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/data/DataMgr.h"
#include "game/diagnostics/ReplayRecorder.h"
#include "game/diagnostics/WorldHash.h"
#include "game/level/LevelMgr.h"
#include "game/meta/RandomCoin.h"
#include "game/resources/AssetRefMgrString.h"
#include "game/resources/ResCache.h"
#include "game/shell/DontDestroy.h"
#include "game/shell/GameRandom.h"

namespace {

DataMgr* Player() {
    return DontDestroy::Instance ? DontDestroy::Instance->GetDataMgr() : nullptr;
}

}  // namespace

ReplayPlayer::ReplayPlayer(qe::World& world, ReplayFile file)
    : world_(world), file_(std::move(file)), width_(file_.width), height_(file_.height) {
    world_.screenWidth = file_.width;
    world_.screenHeight = file_.height;
    world_.AddSystem(this);
    LevelMgr::sRunStarting = [this](LevelMgr& mgr) { RunStarting(mgr); };
}

ReplayPlayer::~ReplayPlayer() {
    LevelMgr::sRunStarting = nullptr;
    RandomCoin::sNextCycleStart.reset();
    world_.RemoveSystem(this);
}

float ReplayPlayer::NextDt() {
    world_.input.DropQueued();
    // Touches land where they landed only on the recorded screen, whatever size a replay's window got.
    world_.screenWidth = width_;
    world_.screenHeight = height_;
    if (state_ != State::Playing) {
        if (++bootFrames_ > kMaxBootFrames && fault_.empty())
            fault_ = qe::Format("level {0} was not built within {1} frames of start-up", file_.level,
                                kMaxBootFrames);
        // The frame the level is built in steps by the recorded step of that frame.
        return file_.startDt > 0 ? file_.startDt : 1.0f / 60.0f;
    }
    float dt = file_.dts[size_t(frame_)];
    ++frame_;
    Queue(frame_);
    world_.screenWidth = width_;
    world_.screenHeight = height_;
    if (frame_ == file_.Frames()) state_ = State::Done;
    return dt;
}

void ReplayPlayer::Queue(int frame) {
    for (; nextEvent_ < file_.events.size() && file_.events[nextEvent_].frame <= frame; ++nextEvent_) {
        const ReplayEvent& e = file_.events[nextEvent_];
        switch (e.kind) {
            case ReplayEvent::Kind::Pointer:
                world_.input.QueuePointer(e.pointer);
                break;
            case ReplayEvent::Kind::Key:
                world_.input.QueueKey(e.key);
                break;
            case ReplayEvent::Kind::Scroll:
                world_.input.QueueScroll(e.scroll);
                break;
            case ReplayEvent::Kind::Screen:
                width_ = e.width;
                height_ = e.height;
                break;
        }
    }
}

void ReplayPlayer::Animate(float, float) {
    DataMgr* player = Player();
    if (state_ == State::SetUp && player) {
        player->SetLevel(file_.level);
        player->SetReplayLevel(0);
        player->SetCarIndex(file_.carSkin);
        player->SetPersonIndex(file_.personSkin);
        player->SetParticleIndex(file_.trailSkin);
        player->SetBuildUsed(file_.cityUsed);
        player->SetBuildGuide(file_.cityGuideDone);
        state_ = State::FirstLevel;
        return;
    }
    if (state_ != State::Warming || !player) return;
    AssetRefMgrString* refs = AssetRefMgrString::Instance;
    std::vector<ReplayRecorder::Piece> pieces = ReplayRecorder::LevelPieces();
    if (!refs || pieces.empty()) return;
    for (const ReplayRecorder::Piece& p : pieces)
        if (!refs->IsLiving(p.key)) return;
    // Every piece has arrived: those the recording found still to load go again, and the level is built
    // afresh as the scene opens.
    for (const ReplayRecorder::Piece& p : pieces)
        if (std::ranges::find(file_.cold, p.name) != file_.cold.end()) refs->Release(p.key);
    if (file_.board) {
        player->SetSaveTempCars(file_.boardCars);
        player->tempTime = file_.boardTime;
        player->tempWalk = file_.boardWalk;
        player->SetSaveTemp(true);
    }
    state_ = State::Rebuild;
    world_.LoadScene(ResCache::kMainScene);
}

void ReplayPlayer::RunStarting(LevelMgr&) {
    if (state_ == State::Playing || state_ == State::Done) {
        if (fault_.empty())
            fault_ = qe::Format("a new level run began at frame {0}, before the recording's end at frame {1}",
                                frame_, file_.Frames());
        return;
    }
    if (state_ == State::FirstLevel) {
        // The first build only brings the pieces in; the run's own build comes once they stand as they
        // stood when it was recorded.
        state_ = State::Warming;
        return;
    }
    if (state_ != State::Rebuild) return;
    GameRandom::Seed(file_.seed);
    if (file_.coinCycle >= 0) {
        // The bubble may have started before the level or may start after it.
        double start = world_.time.time - file_.coinCycle;
        RandomCoin::sNextCycleStart = start;
        if (RandomCoin* coin = world_.FindComponent<RandomCoin>(); coin && coin->Cycling()) {
            coin->Restart(start);
            RandomCoin::sNextCycleStart.reset();
        }
    }
    // A run begun by a restart was built after its frame's physics steps; rebuilt as the scene opens, it
    // is built before them, so the phase is set back by the frame's game time and no step runs early.
    float delta = std::min(world_.time.unscaledDelta, qe::Time::kMaxDelta) * world_.time.timeScale;
    world_.SetFixedPhase(file_.sceneStart ? file_.phase : file_.phase - delta);
    state_ = file_.Frames() > 0 ? State::Playing : State::Done;
    frame_ = 0;
    Queue(0);
}

uint64_t ReplayPlayer::Hash() const {
    return WorldHash::Of(world_);
}

std::string ReplayPlayer::Outcome() const {
    return WorldHash::Outcome(world_);
}
