#pragma once
// Runs a world in the page: WebGL 2 on "#canvas" sized to the page at the device pixel ratio, the browser's
// animation frames, mouse, touch (one finger is the pointer, more are the further fingers of a pinch),
// keys, the browser's back as the back key, and a pause while the page is hidden.
#include <functional>
#include <string>

#include "engine/render/gl/GlRenderer.h"

namespace qe {

class World;

struct WebFrontEndOptions {
    /// Canvas pixels per CSS pixel at most: a phone at ratio 3 draws at this ratio instead.
    float maxPixelRatio = 2;
    /// Phones draw through software-like budgets: the 3D pass at half size, the UI at full.
    RenderQuality quality = RenderQuality::Low();
    /// Asked before each frame; false stops the frames (the game asked to quit).
    std::function<bool()> keepRunning;
};

/// Opens the page's GL context and hands frames to the browser; returns at once. False with `error` set
/// when the page has no WebGL 2 or the shaders do not build.
bool StartWebFrontEnd(World& world, WebFrontEndOptions options, std::string* error);

}  // namespace qe
