#pragma once
// Draws the UI canvases as batched quads on top of the 3D frame: images (simple, filled, tinted, rounded),
// raw images and text from a glyph atlas filled on demand.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Math.h"
#include "engine/render/gl/GlProgram.h"

namespace qe {

class GlRenderer;
class World;
struct Texture;

class GlUi {
public:
    explicit GlUi(GlRenderer& renderer) : renderer_(renderer) {}
    ~GlUi();
    bool Init(bool gles, std::string* error);
    /// Draws every canvas of `world` into the bound framebuffer of `width` x `height` pixels.
    void Draw(World& world, int width, int height);

private:
    GlRenderer& renderer_;
    GlProgram program_;
};

}  // namespace qe
