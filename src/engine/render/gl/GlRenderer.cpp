/*
 * Draws a world into the context's framebuffer once per Render call. The frame's draw list goes to
 * batches_, which merges meshes; shadows are drawn next, then one DrawView per camera, then
 * smoothing and scaling, and the interface last at full size. Much work is carried over between
 * frames: uploads by asset address, the still shadow map, and the kept image of the still meshes,
 * the last two under hash keys where 0 means nothing valid is stored. Init must succeed with the
 * context current before Render; SetQuality may come earlier.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

#include <stb_image_write.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlHash.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlUi.h"

namespace qe {

namespace {

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

// A null data pointer only reserves storage. There are no mipmaps, so filter must be GL_NEAREST or
// GL_LINEAR. The new texture stays bound, which EnsureShadowMap relies on to set its compare mode.
GLuint MakeTexture(int w, int h, GLenum internal, GLenum format, GLenum type, const void* data,
                   GLint filter) {
    GLuint t;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), w, h, 0, format, type, data);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// A colour texture and a depth-stencil buffer of this size on `fbo`, the old texture given back.
void SizeTarget(GLuint fbo, GLuint* color, GLuint depth, int w, int h, GLint filter) {
    if (*color) glDeleteTextures(1, color);
    *color = MakeTexture(w, h, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, filter);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, *color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
}

// The six planes of a view-projection's frustum, each (normal, offset) with the inside positive.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    Vec4 row[4];
    // glm stores columns, so m[0][i], m[1][i] and so on gather row i. A point is inside when -w <=
    // x <= w, which gives w + x >= 0 and w - x >= 0, and likewise for y and z. Only the signs are
    // used, so the planes are not normalized.
    for (int i = 0; i < 4; ++i) row[i] = Vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
    return {row[3] + row[0], row[3] - row[0], row[3] + row[1],
            row[3] - row[1], row[3] + row[2], row[3] - row[2]};
}

bool BoxInside(const std::array<Vec4, 6>& planes, const Vec3& lo, const Vec3& hi) {
    for (const Vec4& p : planes) {
        // Takes the corner lying farthest along the plane's normal: if even that is outside, the
        // whole box is. With plane (1, 0, 0, -3) and a box from x 0 to 2, the corner has x 2 and 2
        // - 3 < 0, so the box is out. A box just beyond the frustum's edges may still pass, which
        // costs a draw but loses no picture.
        Vec3 far{p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z};
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return false;
    }
    return true;
}

}  // namespace

GlRenderer::GlRenderer(GlContext& context) : context_(context) {}

// Needs the context current until the members are gone too, since batches_ and the programs delete
// their own GL objects after this body. Names still 0 are ignored by the glDelete calls, so an
// Init that stopped halfway is cleaned up the same way.
GlRenderer::~GlRenderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
    ui_.reset();
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &stillShadowTex_);
    glDeleteFramebuffers(1, &stillShadowFbo_);
    glDeleteTextures(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteTextures(1, &aaColor_);
    glDeleteFramebuffers(1, &aaFbo_);
    glDeleteTextures(1, &keptColor_);
    glDeleteRenderbuffers(1, &keptDepth_);
    glDeleteFramebuffers(1, &keptFbo_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleVbo_);
}

bool GlRenderer::Init(std::string* error) {
    bool gles = !epoxy_is_desktop_gl();
    // In the browser the kept image copied back black from its second frame on; a GPU there draws the
    // whole view every frame anyway.
    keepStill_ = keepStill_ && !gles;
    for (int lowLight = 0; lowLight < 2; ++lowLight)
        for (int textured = 0; textured < 2; ++textured) {
            std::string defines = std::string(lowLight ? "#define VERTEX_LIGHT\n" : "") +
                                  (textured ? "#define TEXTURED\n" : "");
            std::string vs = defines + shaders::kMeshVertex, fs = defines + shaders::kMeshFragment;
            if (!meshPrograms_[lowLight][textured].Build("mesh", vs.c_str(), fs.c_str(), gles, error))
                return false;
        }
    if (!depth_.Build("depth", shaders::kDepthVertex, shaders::kDepthFragment, gles, error) ||
        !particle_.Build("particle", shaders::kParticleVertex, shaders::kParticleFragment, gles, error) ||
        !fxaa_.Build("fxaa", shaders::kFullScreenVertex, shaders::kFxaaFragment, gles, error) ||
        !copy_.Build("copy", shaders::kFullScreenVertex, shaders::kCopyFragment, gles, error))
        return false;

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel, GL_NEAREST);
    // A core profile refuses to draw without a vertex array bound, even when no attribute is read,
    // as in FullScreenPass.
    glGenVertexArrays(1, &emptyVao_);

    EnsureShadowMap(quality_.shadowSize);

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Nine floats a vertex in the order DrawParticles writes them: position 3, corner 2, colour 4.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    ui_ = std::make_unique<GlUi>(*this);
    if (!ui_->Init(gles, error)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, context_.Framebuffer());
    return true;
}

const GlRenderer::GpuMesh& GlRenderer::MeshFor(const std::shared_ptr<const MeshData>& m) {
    auto it = meshes_.find(m.get());
    // The map keys by address but holds only a weak reference. An expired source means the old
    // mesh was freed and this is another one at its address, so it is uploaded again. Contents are
    // not compared: a mesh changed in place keeps its old buffers.
    if (it != meshes_.end() && !it->second.source.expired()) return it->second;
    GpuMesh g;
    if (it != meshes_.end()) g = it->second;  // same address, new mesh: reuse the buffers
    g.source = m;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<float> v;
    // Eight floats a vertex, without the colour a batch has; missing normals point up and missing
    // uvs are 0. Attribute 3 stays disabled here, so the constant colour set in DrawMeshes
    // applies.
    v.reserve(m->positions.size() * 8);
    for (size_t i = 0; i < m->positions.size(); ++i) {
        const Vec3& p = m->positions[i];
        Vec3 n = i < m->normals.size() ? m->normals[i] : kUp;
        Vec2 uv = i < m->uvs.size() ? m->uvs[i] : Vec2(0);
        v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * sizeof(uint32_t)), m->indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.count = GLsizei(m->indices.size());
    return meshes_[m.get()] = g;
}

GLuint GlRenderer::TextureFor(const std::shared_ptr<Texture>& t) {
    // The pixels must cover width x height x 4 bytes, so a 2 x 2 image needs 16; with fewer, the
    // copy below would read past the end.
    if (!t || t->width <= 0 || t->height <= 0 || t->pixels.size() < size_t(t->width) * t->height * 4)
        return white_;
    auto& g = textures_[t.get()];
    // Two things force a new upload: another texture at an old address, seen by the weak
    // reference, and changed pixels, seen by the version.
    bool stale = g.source.lock() != t;
    if (g.id && !stale && g.version == t->version) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    // Our rows run top first; GL's first row is the bottom one, so uv (0,0) lands on the image's bottom-left.
    std::vector<uint8_t> flipped(t->pixels.size());
    size_t row = size_t(t->width) * 4;
    for (int y = 0; y < t->height; ++y)
        std::copy_n(&t->pixels[size_t(t->height - 1 - y) * row], row, &flipped[size_t(y) * row]);
    // This binds on whichever unit is active, so callers select unit 0 first; on unit 1 it would
    // push out the shadow map.
    glBindTexture(GL_TEXTURE_2D, g.id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, t->smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    g.source = t;
    g.version = t->version;
    return g.id;
}

// The caches hold weak references, so they do not keep assets alive; the GL objects linger until
// Render runs this, every 120th frame.
void GlRenderer::DropUnused() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::EnsureTargets(int width, int height) {
    if (sceneFbo_ && width == targetW_ && height == targetH_) return;
    targetW_ = width;
    targetH_ = height;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneDepth_);
        glGenFramebuffers(1, &aaFbo_);
        glGenFramebuffers(1, &keptFbo_);
        glGenRenderbuffers(1, &keptDepth_);
    }
    SizeTarget(sceneFbo_, &sceneColor_, sceneDepth_, width, height, GL_LINEAR);
    if (aaColor_) glDeleteTextures(1, &aaColor_);
    aaColor_ = MakeTexture(width, height, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, nullptr, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, aaFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, aaColor_, 0);
    // The kept image matches the scene target texel for texel, depth included, so it copies straight over.
    SizeTarget(keptFbo_, &keptColor_, keptDepth_, width, height, GL_NEAREST);
    // The new texture holds no picture yet, so key 0 makes DrawKeptBatches draw it afresh.
    keptKey_ = 0;
}

void GlRenderer::EnsureShadowMap(int size) {
    if (shadowTex_ && size == shadowSize_) return;
    shadowSize_ = size;
    // Both maps are about to be replaced, so neither the still map nor the copy with the movers
    // may be taken as current.
    stillShadowKey_ = 0;
    movedValid_ = false;
    auto make = [&](GLuint& tex, GLuint& fbo) {
        if (tex) glDeleteTextures(1, &tex);
        tex = MakeTexture(size, size, GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr,
                          GL_LINEAR);
        // With a compare mode the shader's shadow sampler gets the result of the test, 1 where the
        // fragment is no farther from the light than the stored depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!fbo) glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
        GLenum none = GL_NONE;
        // A depth-only framebuffer has no colour buffer, so drawing and reading colour are
        // switched off; GL 3.3 can otherwise call it incomplete.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    };
    make(shadowTex_, shadowFbo_);
    make(stillShadowTex_, stillShadowFbo_);
    shadowFilter_ = GL_LINEAR;
    shadowShown_ = shadowTex_;
}

void GlRenderer::SetQuality(const RenderQuality& q) {
    quality_ = q;
    // A scale of 0.1 becomes 0.25 and a shadow size of 8192 becomes 4096. Before Init there is no
    // map to resize, and Init takes the size stored here.
    quality_.sceneScale = std::clamp(q.sceneScale, 0.25f, 1.0f);
    quality_.shadowSize = std::clamp(q.shadowSize, 256, 4096);
    if (shadowTex_) EnsureShadowMap(quality_.shadowSize);
}

// Draws three vertices without any buffer, so the vertex shader has to derive them from the vertex
// index. The caller binds the target and sets the program's other uniforms beforehand. mesh_ is
// not reset here; DrawView binds its programs anew before it is used again.
void GlRenderer::FullScreenPass(GlProgram& program, GLuint source, int width, int height) {
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    program.Use();
    program.Set("uScene", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// An orthographic light box around the casters near where the main camera looks.
Mat4 GlRenderer::ShadowMatrix(const RenderList& list, const Camera* main) const {
    const Light& light = *list.light;
    Vec3 lo = list.castersMin, hi = list.castersMax;
    if (main) {
        Vec3 eye = main->Position(), fwd = main->Forward();
        float reach = light.shadowDistance;
        // Follows the view to the ground at height 0: from eye height 10 with fwd.y -0.5 that is
        // 20 units away, cut to reach if reach is shorter. A level or upward view does not meet
        // the ground ahead, so half the reach is used.
        float t = fwd.y < -0.01f ? std::min(-eye.y / fwd.y, reach) : reach * 0.5f;
        Vec3 focus = eye + fwd * t;
        Vec3 half(reach * 0.5f);
        lo = glm::max(lo, focus - half);
        hi = glm::min(hi, focus + half);
        lo.y = list.castersMin.y;
        hi.y = list.castersMax.y;
        // No caster lies in the area, and an inside-out box cannot give a projection.
        if (lo.x > hi.x || lo.z > hi.z) return Mat4(1);
    }
    // LookRotation needs an up vector that is not parallel to the direction, so a light pointing
    // almost straight down or up uses kForward.
    Quat rot = LookRotation(light.Direction(), std::abs(light.Direction().y) > 0.99f ? kForward : kUp);
    // toLight has the light's direction along +z, while glm::ortho looks along -z. Flipping z here
    // lets the distances measured with toLight serve directly as near and far.
    Mat4 view = glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(TRS(Vec3(0), rot, Vec3(1)));
    Mat4 toLight = glm::inverse(TRS(Vec3(0), rot, Vec3(1)));
    Vec3 lmin(1e30f), lmax(-1e30f);
    for (int i = 0; i < 8; ++i) {
        Vec3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        Vec3 p = Vec3(toLight * Vec4(c, 1));
        lmin = glm::min(lmin, p);
        lmax = glm::max(lmax, p);
    }
    // Casters outside the box may still throw shadow into it: take the near plane back to all of them.
    for (int i = 0; i < 8; ++i) {
        const Vec3& a = list.castersMin;
        const Vec3& b = list.castersMax;
        Vec3 c{i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z};
        lmin.z = std::min(lmin.z, Vec3(toLight * Vec4(c, 1)).z);
    }
    Mat4 proj = glm::ortho(lmin.x, lmax.x, lmin.y, lmax.y, lmin.z - 1, lmax.z + 1);
    return proj * view;
}

void GlRenderer::DrawShadows(const RenderList& list, const Mat4& lightViewProj) {
    GLint filter = list.light->shadows == ShadowMode::Soft ? GL_LINEAR : GL_NEAREST;
    // Linear filtering on a comparing texture blends the results of several tests, which softens
    // the edge. Both maps are changed together, as either may be the one shown.
    if (filter != shadowFilter_) {
        for (GLuint t : {shadowTex_, stillShadowTex_}) {
            glBindTexture(GL_TEXTURE_2D, t);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        }
        shadowFilter_ = filter;
    }
    glViewport(0, 0, shadowSize_, shadowSize_);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Stored depths are pushed away from the light, more so on sloped surfaces, so that a lit
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    depth_.Set("uLightViewProj", lightViewProj);

    // The still map depends on the settled casters and the light's matrix, so it is drawn again
    // only when their hash changes. A hash of 0 becomes 1, since 0 marks a map not drawn yet.
    uint64_t key = batches_.CasterSignature();
    for (int i = 0; i < 16; ++i)
        key = (key ^ uint64_t(std::hash<float>{}(lightViewProj[i / 4][i % 4]))) * 1099511628211ull;
    key = key ? key : 1;
    bool stillRedrawn = key != stillShadowKey_;
    if (stillRedrawn) {
        glBindFramebuffer(GL_FRAMEBUFFER, stillShadowFbo_);
        glClear(GL_DEPTH_BUFFER_BIT);
        if (const GlBatches::Batch* b = batches_.CasterBatch()) {
            depth_.Set("uModel", Mat4(1));
            glBindVertexArray(b->vao);
            glDrawElements(GL_TRIANGLES, b->count, GL_UNSIGNED_INT, nullptr);
        }
        stillShadowKey_ = key;
    }
    shadowShown_ = stillShadowTex_;
    if (!batches_.LooseCasters().empty()) {
        // Only the texels the moving casters cover now or covered last time are copied back from the still
        // map; the rest of the map is still the same copy.
        TexelRect now;
        for (const MeshDraw* d : batches_.LooseCasters()) {
            const MeshData& m = *d->mesh;
            for (int i = 0; i < 8; ++i) {
                Vec3 c{i & 1 ? m.boundsMax.x : m.boundsMin.x, i & 2 ? m.boundsMax.y : m.boundsMin.y,
                       i & 4 ? m.boundsMax.z : m.boundsMin.z};
                Vec4 p = lightViewProj * (d->model * Vec4(c, 1));
                // From -1..1 to texels: in a map of 1024, x 0 lands on 512, and this corner alone
                // makes the rectangle span 510 to 514. The two extra texels allow for rounding at
                // the edges.
                Vec2 t = (Vec2(p) / p.w * 0.5f + 0.5f) * float(shadowSize_);
                now.Add(int(std::floor(t.x)) - 2, int(std::floor(t.y)) - 2);
                now.Add(int(std::ceil(t.x)) + 2, int(std::ceil(t.y)) + 2);
            }
        }
        now.Clamp(shadowSize_);
        TexelRect copy = now;
        if (stillRedrawn || !movedValid_) {
            // After a redraw of the still map, or when shadowFbo_ holds no matching copy, the
            // whole map must be copied.
            copy = {0, 0, shadowSize_, shadowSize_};
        } else if (moved_.x0 < moved_.x1 && moved_.y0 < moved_.y1) {
            copy.Add(moved_.x0, moved_.y0);
            copy.Add(moved_.x1, moved_.y1);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, stillShadowFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
        if (copy.x0 < copy.x1 && copy.y0 < copy.y1)
            glBlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1,
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        if (const GlBatches::Batch* b = batches_.MovingCasters()) {
            depth_.Set("uModel", Mat4(1));
            glBindVertexArray(b->vao);
            glDrawElements(GL_TRIANGLES, b->count, GL_UNSIGNED_INT, nullptr);
        }
        // Only this frame's area is remembered, as the copy above has already wiped the previous
        // one. It is kept through frames without movers, so that their last shadows are wiped when
        // movers return.
        moved_ = now;
        movedValid_ = true;
        shadowShown_ = shadowTex_;
    } else if (stillRedrawn) {
        movedValid_ = false;  // the copy no longer matches the still map
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// A copy would cover what lies under a view that does not clear its colour, so only clearing views
// qualify. The target must be sceneFbo_, which the kept image matches in size and format for the
// blit.
bool GlRenderer::KeepsStill(const Camera& cam) const {
    return keepStill_ && cam.clearsColor && sceneFbo_ && sceneTarget_ == sceneFbo_;
}

GlProgram& GlRenderer::UseMesh(bool textured) {
    GlProgram& p = meshPrograms_[quality_.vertexLighting ? 1 : 0][textured ? 1 : 0];
    // Skips the program switch when possible, so code that binds another program has to reset
    // mesh_, as DrawParticles does.
    if (mesh_ != &p) {
        p.Use();
        mesh_ = &p;
    }
    return p;
}

void GlRenderer::DrawBatches(const std::vector<GlBatches::Batch*>& batches, const Mat4& viewProj,
                             const Mat4& cull) {
    const glm::mat3 identity(1);
    // cull is separate from viewProj so that a pass over a small rectangle can skip chunks while
    // the vertices still land on exactly the same pixels.
    std::array<Vec4, 6> planes = FrustumPlanes(cull);
    for (const GlBatches::Batch* b : batches) {
        GlProgram& p = UseMesh(b->texture != nullptr);
        p.Set("uViewProj", viewProj);
        glUniformMatrix3fv(p.Location("uNormalMat"), 1, GL_FALSE, &identity[0][0]);
        // Fill stored world positions and colours, so model and colour are neutral here.
        p.Set("uModel", Mat4(1));
        p.Set("uColor", Vec4(1));
        p.Set("uTiling", b->tiling);
        p.Set("uLit", b->lit ? 1 : 0);
        p.Set("uShadowStrength", b->receiveShadows ? shadowStrength_ : 0.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(b->texture));
        glBindVertexArray(b->vao);
        // Squares out of view are skipped; neighbours in view go as one run.
        GLsizei first = 0, count = 0;
        auto flush = [&] {
            if (count > 0) {
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(size_t(first) * sizeof(uint32_t)));
                passTimes_.sceneTriangles += size_t(count) / 3;
                ++passTimes_.sceneDraws;
            }
            count = 0;
        };
        for (const GlBatches::Chunk& c : b->chunks) {
            if (!BoxInside(planes, c.lo, c.hi)) {
                flush();
                continue;
            }
            // Example: chunks of 30, 60 and 30 indices start at 0, 30 and 90. With the middle one
            // out of view, its flush draws 30 from 0; the third then starts a new run at 90, byte
            // offset 360. With all in view they go as one draw of 120.
            if (count == 0) first = c.first;
            if (first + count != c.first) {
                flush();
                first = c.first;
            }
            count += c.count;
        }
        flush();
    }
}

void GlRenderer::DrawKeptBatches(const CameraView& view, const RenderList& list, const Mat4& viewProj,
                                 const Mat4& lightViewProj, const PixelRect& r, bool shadows) {
    const Camera& cam = *view.camera;
    // The key takes in what changes the kept picture: meshes, camera matrix, rectangle, target
    // size, background, lighting and shadows. Anything new that affects the shading of still
    // meshes must be added here, or the old picture stays on screen. Moving casters are left out,
    // since they are handled after the copy.
    uint64_t key = Mix(Mix(batches_.Signature(), viewProj), r);
    key = Mix(Mix(Mix(key, targetW_), targetH_), cam.background);
    key = Mix(Mix(Mix(key, quality_.vertexLighting), shadows), shadowStrength_);
    if (shadows) key = Mix(Mix(key, stillShadowKey_), shadowFilter_);
    if (const Light* l = list.light) {
        key = Mix(Mix(Mix(key, l->Direction()), l->color), l->ambient);
        key = Mix(Mix(key, l->intensity), l->shadows);
    }
    // A texture edited in place keeps its address, so its version counts as well.
    for (const GlBatches::Batch* b : batches_.Batches())
        if (b->texture) key = Mix(Mix(key, b->texture.get()), b->texture->version);
    key = key ? key : 1;
    glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
    if (key != keptKey_) {
        // Drawn with the still casters' shadows only: moving ones are added where they fall, each frame.
        glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
        glEnable(GL_SCISSOR_TEST);
        glScissor(r.x, r.y, r.w, r.h);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glActiveTexture(GL_TEXTURE1);
        // Binding the shown map would bake the movers' shadows into the picture and leave them
        // behind when the movers go on.
        glBindTexture(GL_TEXTURE_2D, shadows ? stillShadowTex_ : shadowShown_);
        DrawBatches(batches_.Batches(), viewProj, viewProj);
        keptKey_ = key;
    }
    // A rounded view may reach a pixel past the target, which a copy must not.
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, targetW_), y1 = std::min(r.y + r.h, targetH_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneTarget_);
    // Stencil goes along, unused: whole texels copy straight, where depth alone is drawn through a shader.
    if (x0 < x1 && y0 < y1)
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1,
                          GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowShown_);
    // When the shown map holds no movers, the copied picture already has all its shadows.
    if (!shadows || shadowShown_ == stillShadowTex_) return;
    rects_.clear();
    if (!MoverShadowRects(list, viewProj, lightViewProj, r, &rects_)) rects_.assign(1, r);
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& m : rects_) {
        glScissor(m.x, m.y, m.w, m.h);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The rectangle's own frustum (its part of the view stretched to the whole) leaves out the chunks
        // outside it.
        auto span = [](int from, int size, int start, int whole) {
            float a = float(from - start) / float(whole) * 2 - 1,
                  b = float(from + size - start) / float(whole) * 2 - 1;
            return Vec2(2 / (b - a), -(b + a) / (b - a));
        };
        Vec2 sx = span(m.x, m.w, r.x, r.w), sy = span(m.y, m.h, r.y, r.h);
        Mat4 stretch(1);
        stretch[0][0] = sx.x;
        stretch[3][0] = sx.y;
        stretch[1][1] = sy.x;
        stretch[3][1] = sy.y;
        DrawBatches(batches_.Batches(), viewProj, stretch * viewProj);
    }
    glDisable(GL_SCISSOR_TEST);
}

bool GlRenderer::MoverShadowRects(const RenderList& list, const Mat4& viewProj, const Mat4& lightViewProj,
                                  const PixelRect& r, std::vector<PixelRect>* out) const {
    // False means the shadows cannot be bounded, so the caller redraws the whole view; true with
    // an empty list means nothing needs redrawing.
    Vec3 dir = list.light->Direction();
    if (dir.y > -0.05f) return false;  // a grazing light throws shadows too far to bound
    const float inf = std::numeric_limits<float>::infinity();
    // No batched surface lies below the lowest chunk box, so the sweep can stop there. Without
    // batches there is nothing to redraw.
    float lowest = inf;
    for (const GlBatches::Batch* b : batches_.Batches())
        for (const GlBatches::Chunk& c : b->chunks) lowest = std::min(lowest, c.lo.y);
    if (lowest == inf) return true;
    // A few shadow-map texels around each caster, for the filtered taps.
    auto texel = [&](int row) {
        // A matrix row's length is how far one world unit moves in a range 2 wide. For a light box
        // 20 wide that is 0.1, so with 1024 texels one covers 2 / 102.4, about 0.02 units, and the
        // margin is about 0.08.
        Vec3 axis(lightViewProj[0][row], lightViewProj[1][row], lightViewProj[2][row]);
        return 2.0f / (glm::length(axis) * float(shadowSize_));
    };
    const float margin = 4 * std::max(texel(0), texel(1));
    for (const MeshDraw* d : batches_.LooseCasters()) {
        const MeshData& m = *d->mesh;
        Vec3 lo(inf), hi(-inf);
        for (int i = 0; i < 8; ++i) {
            Vec3 c{i & 1 ? m.boundsMax.x : m.boundsMin.x, i & 2 ? m.boundsMax.y : m.boundsMin.y,
                   i & 4 ? m.boundsMax.z : m.boundsMin.z};
            Vec3 p = Vec3(d->model * Vec4(c, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        lo -= Vec3(margin);
        hi += Vec3(margin);
        // The caster's box swept along the light down to the lowest batched surface holds its shadow.
        Vec2 plo(inf), phi(-inf);
        for (int i = 0; i < 16; ++i) {
            Vec3 c{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
            // The upper eight of the 16 points are the corners slid along the light. With dir.y
            // -0.5, a corner 3 above the lowest surface moves 6 times dir and ends at that height;
            // corners already below it stay.
            if (i & 8) c += dir * (std::max(c.y - lowest, 0.0f) / -dir.y);
            Vec4 p = viewProj * Vec4(c, 1);
            // A point at or behind the eye has no usable projection.
            if (p.w < 1e-4f) return false;
            Vec2 n = Vec2(p) / p.w;
            plo = glm::min(plo, n);
            phi = glm::max(phi, n);
        }
        int x0 = std::max(r.x, int(std::floor(float(r.x) + (plo.x * 0.5f + 0.5f) * float(r.w))) - 2);
        int y0 = std::max(r.y, int(std::floor(float(r.y) + (plo.y * 0.5f + 0.5f) * float(r.h))) - 2);
        int x1 = std::min(r.x + r.w, int(std::ceil(float(r.x) + (phi.x * 0.5f + 0.5f) * float(r.w))) + 2);
        int y1 = std::min(r.y + r.h, int(std::ceil(float(r.y) + (phi.y * 0.5f + 0.5f) * float(r.h))) + 2);
        if (x0 < x1 && y0 < y1) out->push_back({x0, y0, x1 - x0, y1 - y0});
    }
    // Overlapping rectangles become one, so no pixel is drawn twice.
    auto overlap = [](const PixelRect& a, const PixelRect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    // A merged rectangle is larger and may now touch ones it was checked against before, so the
    // search starts over. Leaving both loops is needed too, as the erase moves the elements.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < out->size() && !merged; ++i)
            for (size_t j = i + 1; j < out->size() && !merged; ++j) {
                PixelRect& a = (*out)[i];
                const PixelRect& b = (*out)[j];
                if (!overlap(a, b)) continue;
                int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
                a.x = std::min(a.x, b.x);
                a.y = std::min(a.y, b.y);
                a.w = x1 - a.x;
                a.h = y1 - a.y;
                out->erase(out->begin() + std::ptrdiff_t(j));
                merged = true;
            }
    }
    long area = 0;
    for (const PixelRect& q : *out) area += long(q.w) * q.h;
    // Past half the view, one full pass replaces the pieces: in a view of 400 x 400, that is more
    // than 80000 pixels of rectangles.
    if (area * 2 > long(r.w) * r.h) out->assign(1, r);
    return true;
}

void GlRenderer::DrawMeshes(const std::vector<const MeshDraw*>& draws, const Mat4& viewProj) {
    // Single meshes carry no vertex colour: the attribute reads this constant white.
    glVertexAttrib4f(3, 1, 1, 1, 1);
    for (const MeshDraw* draw : draws) {
        const MeshDraw& d = *draw;
        const GpuMesh& g = MeshFor(quality_.coarseMeshes ? CoarseMesh(d.mesh) : d.mesh);
        const Material& m = *d.material;
        GlProgram& p = UseMesh(m.texture != nullptr);
        p.Set("uViewProj", viewProj);
        glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix3fv(p.Location("uNormalMat"), 1, GL_FALSE, &normalMat[0][0]);
        p.Set("uModel", d.model);
        p.Set("uColor", Vec4(m.color.r, m.color.g, m.color.b, m.color.a));
        p.Set("uTiling", m.tiling);
        p.Set("uLit", m.lit ? 1 : 0);
        p.Set("uShadowStrength", d.receiveShadows ? shadowStrength_ : 0.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(m.texture));
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
        passTimes_.sceneTriangles += size_t(g.count) / 3;
        ++passTimes_.sceneDraws;
    }
}

void GlRenderer::DrawParticles(const CameraView& view, const Mat4& viewProj) {
    const Camera& cam = *view.camera;
    Vec3 right = cam.transform().Right(), up = cam.transform().Up();
    particle_.Use();
    mesh_ = nullptr;
    particle_.Set("uViewProj", viewProj);
    particle_.Set("uTex", 0);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // Particles are tested against the scene's depth but write none, so a near one drawn first
    // does not cut a hole in those behind it.
    glDepthMask(GL_FALSE);
    // The corners below run counterclockwise by right and up, which DrawView's clockwise front
    // faces would cull.
    glDisable(GL_CULL_FACE);
    for (ParticleSystem* fx : view.particles) {
        particleData_.clear();
        for (const Particle& p : fx->Particles()) {
            Vec3 c = fx->WorldPosition(p);
            float h = fx->SizeOf(p) * 0.5f;
            Color col = fx->ColorOf(p);
            const Vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
            for (const Vec2& k : corners) {
                // Two triangles spanned by the camera's own axes face it from anywhere. For size
                // 2, h is 1 and corner (1, -1) lies at c + right - up with uv (1, 0).
                Vec3 v = c + (right * k.x + up * k.y) * h;
                particleData_.insert(particleData_.end(), {v.x, v.y, v.z, k.x * 0.5f + 0.5f,
                                                           k.y * 0.5f + 0.5f, col.r, col.g, col.b, col.a});
            }
        }
        if (particleData_.empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleData_.size() * sizeof(float)), particleData_.data(),
                     GL_STREAM_DRAW);
        particle_.Set("uHasTex", fx->texture ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureFor(fx->texture));
        // Additive particles only add light, so their order does not matter; the other blend
        // depends on the order in which the system lists them.
        if (fx->additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(particleData_.size() / 9));
    }
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawView(const CameraView& view, const RenderList& list, const Mat4& lightViewProj,
                          bool shadows, float scale, bool batched) {
    const Camera& cam = *view.camera;
    Vec4 r = cam.PixelRect() * scale;
    GLint x = GLint(std::lround(r.x)), y = GLint(std::lround(r.y));
    GLsizei w = GLsizei(std::lround(r.z)), h = GLsizei(std::lround(r.w));
    glViewport(x, y, w, h);
    bool kept = batched && KeepsStill(cam);
    if (!kept) {
        // glClear ignores the viewport, so the scissor keeps it within this view. Depth is cleared
        // in both cases, as a later view must not be hidden by an earlier one; a view that does
        // not clear colour draws over what is there.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        if (cam.clearsColor) {
            glClearColor(cam.background.r, cam.background.g, cam.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
    }
    Mat4 viewProj = cam.ProjectionMatrix() * cam.ViewMatrix();

    // The light is the same for every mesh program of the quality.
    for (GlProgram& p : meshPrograms_[quality_.vertexLighting ? 1 : 0]) {
        // Uniforms belong to a program, so the textured and the plain one both need them.
        p.Use();
        p.Set("uTex", 0);
        p.Set("uShadow", 1);
        p.Set("uLightViewProj", lightViewProj);
        p.Set("uShadowTexel", Vec2(1.0f / float(shadowSize_)));
        if (const Light* l = list.light) {
            p.Set("uToLight", -l->Direction());
            p.Set("uLightColor", Rgb(l->color) * l->intensity);
            p.Set("uAmbient", Rgb(l->ambient));
            p.Set("uShadowMode", shadows ? (l->shadows == ShadowMode::Soft ? 2 : 1) : 0);
        } else {
            p.Set("uToLight", Vec3(0, 1, 0));
            p.Set("uLightColor", Vec3(0));
            p.Set("uAmbient", Vec3(1));
            p.Set("uShadowMode", 0);
        }
        mesh_ = &p;
    }
    // Must be set before the batches are drawn: DrawBatches and DrawMeshes read it per draw, and
    // DrawKeptBatches hashes it.
    shadowStrength_ = shadows && list.light ? list.light->shadowStrength : 0.0f;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowShown_);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our meshes wind clockwise seen from outside; the view matrix keeps that on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    if (batched) {
        if (kept)
            DrawKeptBatches(view, list, viewProj, lightViewProj, {x, y, w, h}, shadows);
        else
            DrawBatches(batches_.Batches(), viewProj, viewProj);
        DrawBatches(batches_.Moving(), viewProj, viewProj);
    } else {
        transparent_.clear();
        for (const MeshDraw& d : view.opaque) transparent_.push_back(&d);
        DrawMeshes(transparent_, viewProj);
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces write no depth, so one drawn first does not hide another behind it.
    glDepthMask(GL_FALSE);
    transparent_.clear();
    for (const MeshDraw& d : view.transparent) transparent_.push_back(&d);
    DrawMeshes(transparent_, viewProj);
    // Has to be on again, or the depth clear of the next view would do nothing.
    glDepthMask(GL_TRUE);
    if (!view.particles.empty()) DrawParticles(view, viewProj);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
}

void GlRenderer::Render(World& world) {
    int width = context_.Width(), height = context_.Height();
    if (width <= 0 || height <= 0) return;
    using Clock = std::chrono::steady_clock;
    auto mark = Clock::now();
    auto lap = [&](double& into) {
        if (!timePasses_) return;
        // GL queues its work, so the time is only real once glFinish has waited for it; because
        // that stalls the frame, it runs only while timing is on.
        glFinish();
        auto now = Clock::now();
        into = std::chrono::duration<double, std::milli>(now - mark).count();
        mark = now;
    };
    passTimes_.sceneTriangles = 0;
    passTimes_.sceneDraws = 0;
    RenderList list = BuildRenderList(world);
    const Camera* main = Camera::Main(world);
    bool antiAlias = false;
    for (const CameraView& v : list.views) antiAlias = antiAlias || v.camera->antiAliasing;
    antiAlias = antiAlias && quality_.antiAliasing;

    bool shadows = list.light && list.light->shadows != ShadowMode::None && !list.shadowCasters.empty();
    // The main view's still meshes go in batches; any other view draws its meshes one by one.
    const CameraView* batchedView = nullptr;
    for (const CameraView& v : list.views)
        if (v.camera == main) batchedView = &v;
    static const std::vector<MeshDraw> kNone;
    GlBatches::Options options;
    options.coarse = quality_.coarseMeshes;
    if (batchedView) {
        // A face looking down is seen only from below its height: leave out those under the eye, in steps
        // so that a moving camera does not rebuild the batches.
        const Camera& cam = *batchedView->camera;
        // At eye height 10 the steps 1 and 4 are passed, so undersides below 4 go. The limit of a
        // perspective view changes only when the eye crosses 1, 4, 16 or 64; at height 1 or lower
        // all faces stay.
        float eye = cam.Position().y;
        // The rays of an orthographic view run parallel, so if they go down, no face pointing
        // straight down can be seen at any height.
        if (cam.orthographic)
            options.bottomsBelow =
                cam.Forward().y < 0 ? std::numeric_limits<float>::infinity() : options.bottomsBelow;
        else
            for (float step : {1.0f, 4.0f, 16.0f, 64.0f})
                if (eye > step) options.bottomsBelow = step;
    }
    // batches_ keeps pointers into these lists, so list has to live until the views are drawn. The
    // call comes before DrawShadows, which reads the caster buffers, and is made with empty lists
    // too, so that batches no longer needed are released.
    batches_.Update(batchedView ? batchedView->opaque : kNone, shadows ? list.shadowCasters : kNone, options);
    Mat4 lightViewProj(1);
    if (shadows) {
        lightViewProj =
            ShadowMatrix(list, main ? main : (list.views.empty() ? nullptr : list.views[0].camera));
        DrawShadows(list, lightViewProj);
    }
    lap(passTimes_.shadows);

    float scale = quality_.sceneScale;
    int sceneW = std::max(1, int(std::lround(float(width) * scale)));
    int sceneH = std::max(1, int(std::lround(float(height) * scale)));
    bool scaled = sceneW != width || sceneH != height;
    GLuint out = context_.Framebuffer();
    // Makes sceneFbo_ on first use, so it comes before sceneTarget_ is chosen. KeepsStill compares
    // the two and must be asked after that.
    if (antiAlias || scaled) EnsureTargets(sceneW, sceneH);
    sceneTarget_ = antiAlias || scaled ? sceneFbo_ : out;
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_);
    glViewport(0, 0, sceneW, sceneH);
    // A kept view copies over all it covers: a clear under it would only cost.
    bool covered = false;
    if (!list.views.empty() && batchedView == &list.views[0] && KeepsStill(*batchedView->camera)) {
        Vec4 r = batchedView->camera->PixelRect() * (float(sceneW) / float(width));
        long x = std::lround(r.x), y = std::lround(r.y);
        // The clear may be skipped only when the rounded rectangle reaches all four sides; a view
        // ending one pixel short would leave an old frame's edge visible.
        covered = x <= 0 && y <= 0 && x + std::lround(r.z) >= sceneW && y + std::lround(r.w) >= sceneH;
    }
    glClearColor(0, 0, 0, 1);
    if (!covered) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const CameraView& v : list.views)
        DrawView(v, list, lightViewProj, shadows, float(sceneW) / float(width), &v == batchedView);
    lap(passTimes_.scene);

    // Smoothing runs at the 3D pass's own size; a smaller pass is then stretched to the screen.
    if (antiAlias) {
        glBindFramebuffer(GL_FRAMEBUFFER, scaled ? aaFbo_ : out);
        fxaa_.Use();
        fxaa_.Set("uTexel", Vec2(1.0f / float(sceneW), 1.0f / float(sceneH)));
        FullScreenPass(fxaa_, sceneColor_, sceneW, sceneH);
    }
    if (scaled) {
        // Our own textured triangle: on software GL a little cheaper than the driver's scaled blit.
        glBindFramebuffer(GL_FRAMEBUFFER, out);
        FullScreenPass(copy_, antiAlias ? aaColor_ : sceneColor_, width, height);
    }
    lap(passTimes_.post);

    // The interface is drawn over the finished picture at full resolution, so sceneScale does not
    // blur it.
    glBindFramebuffer(GL_FRAMEBUFFER, out);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    ui_->Draw(world, width, height);
    passTimes_.uiDraws = ui_->DrawCalls();
    glBindVertexArray(0);
    lap(passTimes_.ui);
    if (++frames_ % 120 == 0) DropUnused();
}

std::vector<uint8_t> GlRenderer::ReadPixels(int* width, int* height) const {
    // On a window this must run before Present, as a swap leaves the back buffer undefined.
    int w = context_.Width(), h = context_.Height();
    std::vector<uint8_t> px(size_t(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, context_.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    std::vector<uint8_t> rows(px.size());
    size_t row = size_t(w) * 4;
    // GL delivers the bottom row first; with three rows, output row 0 is taken from row 2.
    for (int y = 0; y < h; ++y) std::copy_n(&px[size_t(h - 1 - y) * row], row, &rows[size_t(y) * row]);
    *width = w;
    *height = h;
    return rows;
}

bool GlRenderer::Screenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<uint8_t> px = ReadPixels(&w, &h);
    // Blending can leave alpha below 255 in the frame, which a PNG viewer would show as
    // transparency.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error(Format("{0}: screenshot could not be written", path));
        return false;
    }
    return true;
}

}  // namespace qe
