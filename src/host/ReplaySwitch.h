#pragma once
// Keeps a replay recorder running while recording is asked for: all the time with --record DIR, else while
// the settings' replay switch is on (into "replays" in the player's data folder). Checked between frames,
// so a recorder never comes or goes inside a frame step; one switched on records from the next level.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/diagnostics/ReplayRecorder.h"

class ReplaySwitch {
public:
    static constexpr const char* kFolder = "replays";

    /// `fixedFolder` from --record (empty: the switch decides); `quickVideo` as the host answers videos.
    ReplaySwitch(qe::World& world, std::string fixedFolder, bool quickVideo);
    ~ReplaySwitch() { Finish(nullptr); }
    ReplaySwitch(const ReplaySwitch&) = delete;
    ReplaySwitch& operator=(const ReplaySwitch&) = delete;

    /// Between frames: starts or stops the recorder as asked.
    void Check();
    /// Ends the open run and names every file written on `out` (when given).
    void Finish(std::FILE* out);
    bool Recording() const { return recorder_ != nullptr; }
    const std::vector<std::string>& Written() const { return written_; }

private:
    void Stop();

    qe::World& world_;
    std::string fixedFolder_;
    bool quickVideo_;
    std::unique_ptr<ReplayRecorder> recorder_;
    std::vector<std::string> written_;
};
