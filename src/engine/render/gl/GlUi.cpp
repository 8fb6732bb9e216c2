#include "engine/render/gl/GlUi.h"

#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlShaders.h"

namespace qe {

GlUi::~GlUi() = default;

bool GlUi::Init(bool gles, std::string* error) {
    return program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, gles, error);
}

void GlUi::Draw(World&, int, int) {}

}  // namespace qe
