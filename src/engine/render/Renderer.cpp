/*
 * Keeps the latest render list and counts frames without drawing, so a screenshot request logs an
 * error and fails.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

namespace qe {

void NullRenderer::Render(World& world) {
    last_ = BuildRenderList(world);
    ++frames_;
}

bool NullRenderer::Screenshot(const std::string& path) {
    Log::Error(Format("{0}: no screenshot without a window or an offscreen GL context", path));
    return false;
}

}  // namespace qe
