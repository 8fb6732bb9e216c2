#pragma once
// Runs a world on the desktop: a window (or an offscreen GL target), input, sound, frames and screenshots.
#include <functional>
#include <string>

#include "engine/render/gl/GlRenderer.h"

namespace qe {

class World;

struct FrontEndOptions {
    int width = 720;  ///< pixels of the game's screen
    int height = 1280;
    /// Window size = screen / this, so a phone-sized screen fits a desktop monitor.
    float windowScale = 1.6f;
    bool offscreen = false;  ///< no window: Mesa's surfaceless EGL
    int frames = -1;         ///< stop after this many frames; -1: until the window closes
    std::string screenshot;  ///< PNG of the last frame (frame `frames`)
    bool fixedStep = false;  ///< steps of 1/60 s instead of the wall clock (screenshots, benchmarks)
    RenderQuality quality;
    std::string title = "Quillon";
    /// Asked before each frame; false ends the run (the game asked to quit).
    std::function<bool()> keepRunning;
    /// Given each frame's real dt before the frame steps; returns the dt to step by (a replay steps by its
    /// recorded dt and feeds its recorded input instead of the window's).
    std::function<float(float dt)> beforeStep;
};

/// Runs frames until the window closes or `frames` pass; returns a process exit code (0 on success).
int RunDesktop(World& world, const FrontEndOptions& options);

}  // namespace qe
