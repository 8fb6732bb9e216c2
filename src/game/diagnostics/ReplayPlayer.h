#pragma once
// Plays a recorded level run back in a freshly booted game: it sets the player up as the recording began
// (level, skins), lets the level's pieces load, lets go of those the recording found still to load, and
// builds the level afresh as the puzzle scene opens; at that build it puts back the run's seed and physics
// phase, then steps each recorded frame with its time step and input. Whoever drives the frames asks
// NextDt before each step.
#include <cstdint>
#include <string>

#include "engine/core/World.h"
#include "game/diagnostics/ReplayFile.h"

class LevelMgr;

class ReplayPlayer : public qe::WorldSystem {
public:
    /// Frames of game start-up after which a level that never began fails the replay.
    static constexpr int kMaxBootFrames = 20000;

    ReplayPlayer(qe::World& world, ReplayFile file);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// The time step of the coming frame; its recorded input is queued (the window's own is dropped).
    float NextDt();
    /// Every recorded frame has been stepped, or the replay cannot go on.
    bool Done() const { return state_ == State::Done || !fault_.empty(); }
    /// Why the replay could not be played to its end; empty when it was.
    const std::string& Fault() const { return fault_; }
    /// After Done: the world's fingerprint and outcome now, against the recording's.
    uint64_t Hash() const;
    std::string Outcome() const;
    bool Same() const { return fault_.empty() && Hash() == file_.hash; }
    const ReplayFile& File() const { return file_; }

    void Animate(float delta, float unscaledDelta) override;

private:
    enum class State { SetUp, FirstLevel, Warming, Rebuild, Playing, Done };
    void RunStarting(LevelMgr& mgr);
    void Queue(int frame);

    qe::World& world_;
    ReplayFile file_;
    State state_ = State::SetUp;
    int bootFrames_ = 0;
    int frame_ = 0;
    size_t nextEvent_ = 0;
    int width_, height_;
    std::string fault_;
};
