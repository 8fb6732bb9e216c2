#pragma once
// Draws a world after its frame step. The game never sees which renderer runs; headless runs use
// NullRenderer.
#include <string>

#include "engine/render/RenderList.h"

namespace qe {

class World;

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws the world as it stands (3D views, then the UI on top).
    virtual void Render(World& world) = 0;
    /// Writes the last drawn frame as a PNG; false (and a logged error) when it cannot.
    virtual bool Screenshot(const std::string& path) = 0;
};

/// Draws nothing; gathers each frame's render list so headless runs and tests see what would be drawn.
class NullRenderer : public Renderer {
public:
    void Render(World& world) override;
    bool Screenshot(const std::string& path) override;

    int Frames() const { return frames_; }
    const RenderList& LastFrame() const { return last_; }

private:
    int frames_ = 0;
    RenderList last_;
};

}  // namespace qe
