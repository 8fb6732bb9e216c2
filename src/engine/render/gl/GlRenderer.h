#pragma once
// The OpenGL renderer: shadow map, lit meshes, transparency, particles, the anti-aliasing pass, then the UI.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlProgram.h"

namespace qe {

class GlContext;
class GlUi;
struct MeshData;
struct Texture;

class GlRenderer : public Renderer {
public:
    static constexpr int kShadowSize = 2048;

    /// Draws into `context`'s framebuffer; `context` must be current and outlive the renderer.
    explicit GlRenderer(GlContext& context);
    ~GlRenderer() override;

    /// Compiles the shaders; false with `error` set when the driver refuses them.
    bool Init(std::string* error);
    void Render(World& world) override;
    bool Screenshot(const std::string& path) override;
    /// The last frame as RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels(int* width, int* height) const;

    /// The texture object for `t`, uploading it when new or changed (the UI shares this cache).
    GLuint TextureFor(const std::shared_ptr<Texture>& t);
    GLuint WhiteTexture() const { return white_; }

private:
    struct GpuMesh {
        std::weak_ptr<const MeshData> source;
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    struct GpuTexture {
        std::weak_ptr<Texture> source;
        GLuint id = 0;
        uint64_t version = 0;
    };

    const GpuMesh& MeshFor(const std::shared_ptr<const MeshData>& m);
    void EnsureTargets(int width, int height);
    Mat4 ShadowMatrix(const RenderList& list, const Camera* main) const;
    void DrawShadows(const RenderList& list, const Mat4& lightViewProj);
    void DrawView(const CameraView& view, const RenderList& list, const Mat4& lightViewProj, bool shadows);
    void DrawMeshes(const std::vector<MeshDraw>& draws, const Mat4& viewProj);
    void DrawParticles(const CameraView& view, const Mat4& viewProj);
    void DropUnused();

    GlContext& context_;
    GlProgram mesh_, depth_, particle_, fxaa_, copy_;
    std::unique_ptr<GlUi> ui_;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    GLuint white_ = 0;
    GLuint emptyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    GLint shadowFilter_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int targetW_ = 0, targetH_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> particleData_;
    float shadowStrength_ = 0;
    int frames_ = 0;
};

}  // namespace qe
