#pragma once
// Records every level run of a world into a folder, one small text file a run (see ReplayFile): how the
// run began, each frame's time step and every input with its frame, and the fingerprint it ended with.
// A run ends where the next one begins, or when Finish is called (the game quits).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "game/diagnostics/ReplayFile.h"

class LevelMgr;

class ReplayRecorder : public qe::WorldSystem, public qe::InputListener {
public:
    /// Records into `folder` (made when missing); `quickVideo` is how the host answers rewarded videos.
    ReplayRecorder(qe::World& world, std::string folder, bool quickVideo);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// Ends the open run as the world stands now and writes it.
    void Finish();
    /// The files written so far.
    const std::vector<std::string>& Written() const { return written_; }
    /// Why the last file could not be written; empty when all went well.
    const std::string& Fault() const { return fault_; }

    /// A piece of a level's build that may or may not be resident as it begins: its catalogue name and
    /// loader key.
    struct Piece {
        std::string name, key;
    };
    /// The pieces the build of the player's level asks for that a run may find still to load: the car
    /// skin, the terrain set, the pedestrian and trail skin, the gate, obstacles, bays and snow.
    static std::vector<Piece> LevelPieces();
    /// The names of those not resident now.
    static std::vector<std::string> ColdPieces();

    void BeginFrame(float dt) override;
    void OnPointer(const qe::PointerEvent& e) override;
    void OnScroll(const qe::ScrollEvent& e) override;
    void OnKey(const qe::KeyEvent& e) override;

private:
    void RunStarting(LevelMgr& mgr);
    void Close(uint64_t hash, const std::string& outcome);
    void Add(ReplayEvent e);

    qe::World& world_;
    std::string folder_;
    std::string stamp_;
    bool quickVideo_;
    std::optional<ReplayFile> run_;
    int startFrame_ = 0;
    int width_ = 0, height_ = 0;
    int runNumber_ = 0;
    uint64_t lastHash_ = 0;
    std::string lastOutcome_;
    std::vector<std::string> written_;
    std::string fault_;
};
