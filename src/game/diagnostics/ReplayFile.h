#pragma once
// One recorded level run as small versioned text: how the run began, each frame's real time step and
// every input with its frame, and the fingerprint and outcome it ended with.
//
//   quillon-replay 5
//   level 432                 the level played
//   seed 1234                 its random draws
//   screen 720 1280           pixels, which touches are given in
//   skins 0 0 0               car, pedestrian and trail skin
//   video quick|countdown     how the desktop answered rewarded videos
//   city 1 0                  whether the player had opened the city and seen its guide (each shows a guide)
//   start scene|refresh       built as the puzzle scene opened, or on a restart or the next level
//   cold PackPerson1 ...      the level's pieces that were still to load as it was built
//   board none                or "board 77 9 2" and a line a car ("c 0 1 3.5 0 7.5 2": axis, size, x y z,
//                             paint): a run that goes on from the board kept over a visit to the city,
//                             its seconds and steps left
//   coin 12.5                 seconds into the coin bubble's cycle, or "coin none" when there was no bubble
//   phase 0.004               game time gathered toward the next physics step as the build began
//   dt0 0.0166666675          the time step of the frame the build began in
//   t 0.0166666675*120 167 166 the next frames' time steps, up to 16 a line: "*N" repeats one N times, a
//                             step without a point is in tenths of a millisecond
//   p 5 0 down 360 640        a pointer: frame (0 = the build's own frame), finger, phase, x, y
//   k 7 escape down           a key: frame, key, down or up
//   s 9 360 640 0 -1          a scroll: frame, x, y, dx, dy
//   r 12 600 1000             the screen's new size from that frame on (a window resized)
//   outcome won, 14 steps used, 6 left, 23 s, 0 cars to go
//   end 1234 0123456789abcdef frames after the build's own, and the world's fingerprint after the last
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"
#include "game/level/CarTempData.h"

struct ReplayEvent {
    enum class Kind { Pointer, Key, Scroll, Screen };
    int frame = 0;
    Kind kind = Kind::Pointer;
    qe::PointerEvent pointer;
    qe::KeyEvent key;
    qe::ScrollEvent scroll;
    /// The screen's new size in pixels (a window resized).
    int width = 0, height = 0;
};

class ReplayFile {
public:
    static constexpr int kVersion = 5;
    static constexpr const char* kMagic = "quillon-replay";

    /// A file that is not a replay of this version; the message names the file and what is wrong.
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    int level = 1;
    uint64_t seed = 0;
    int width = 720;
    int height = 1280;
    int carSkin = 0;
    int personSkin = 0;
    int trailSkin = 0;
    bool quickVideo = false;
    bool cityUsed = false;
    bool cityGuideDone = false;
    bool sceneStart = true;
    /// The level's pieces (catalogue names) that were not resident as the build began.
    std::vector<std::string> cold;
    /// A run that goes on from the board kept over a visit to the city: its cars and what was left.
    bool board = false;
    int boardTime = 0;
    int boardWalk = 0;
    std::vector<CarTempData> boardCars;
    /// Seconds of game time into the coin bubble's cycle as the run began; below 0 when there was none.
    double coinCycle = -1;
    double phase = 0;
    float startDt = 1.0f / 60.0f;
    /// The time step of frames 1..N after the build's own.
    std::vector<float> dts;
    /// In frame order.
    std::vector<ReplayEvent> events;
    std::string outcome;
    uint64_t hash = 0;

    int Frames() const { return int(dts.size()); }
    /// `dt` to the nearest tenth of a millisecond: the window's steps while it records, which keeps the file
    /// small (a few bytes a frame).
    static float Quantize(float dt) { return float(std::lround(double(dt) * 1e4)) / 1e4f; }
    std::string Write() const;
    /// Reads `text`; `shown` names it in errors.
    static ReplayFile Parse(std::string_view text, const std::string& shown);
    static ReplayFile Load(const std::string& path);
};
