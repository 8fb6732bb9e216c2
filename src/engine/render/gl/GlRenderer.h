#pragma once
// The OpenGL renderer: shadow map, lit meshes, transparency, particles, the anti-aliasing pass, then the UI.
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/Renderer.h"
#include "engine/render/gl/GlBatches.h"
#include "engine/render/gl/GlProgram.h"

namespace qe {

class Camera;
class GlContext;
class GlUi;
struct MeshData;
struct Texture;

/// How much of the frame is drawn at full cost: the 3D pass may draw at a lower scale (the UI never does).
struct RenderQuality {
    float sceneScale = 1.0f;   ///< 3D pass resolution relative to the screen, 0.25..1
    int shadowSize = 2048;     ///< shadow map texels a side
    bool antiAliasing = true;  ///< the cameras' smoothing pass; a scaled-down pass is smoothed by its stretch
    bool vertexLighting = false;  ///< light worked out per vertex, one filtered shadow tap per pixel
    bool coarseMeshes = false;    ///< primitives with half the segments round their curves

    static RenderQuality High() { return {}; }
    /// Fits a busy level on two cores of software GL: half-resolution 3D lit per vertex, a 1024 shadow
    /// map, coarser round shapes.
    static RenderQuality Low() { return {0.5f, 1024, false, true, true}; }
};

/// Milliseconds each pass of the last frame took, measured only when asked (it waits for the GPU).
struct PassTimes {
    double shadows = 0, scene = 0, post = 0, ui = 0;
    size_t sceneTriangles =
        0;               ///< triangles sent for the 3D pass's meshes (after culling), counted every frame
    int sceneDraws = 0;  ///< their draw calls
    int uiDraws = 0;     ///< the UI's draw calls
};

class GlRenderer : public Renderer {
public:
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

    void SetQuality(const RenderQuality& q);
    const RenderQuality& Quality() const { return quality_; }
    /// When on, each frame waits for the GPU after every pass and records the times.
    void SetTimePasses(bool on) { timePasses_ = on; }
    const PassTimes& LastPassTimes() const { return passTimes_; }
    /// When on (the default on desktop GL), the main view's still meshes are drawn once into a kept image
    /// each frame starts from; they are drawn again only where moving casters throw shadow. Off draws them
    /// every frame.
    void SetKeepStill(bool on) { keepStill_ = on; }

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
    void EnsureShadowMap(int size);
    void FullScreenPass(GlProgram& program, GLuint source, int width, int height);
    Mat4 ShadowMatrix(const RenderList& list, const Camera* main) const;
    void DrawShadows(const RenderList& list, const Mat4& lightViewProj);
    void DrawView(const CameraView& view, const RenderList& list, const Mat4& lightViewProj, bool shadows,
                  float scale, bool batched);
    void DrawMeshes(const std::vector<const MeshDraw*>& draws, const Mat4& viewProj);
    /// Chunks outside `cull`'s frustum are left out.
    void DrawBatches(const Mat4& viewProj, const Mat4& cull);
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    /// Whether the main view, drawn by `cam`, starts from the kept image of its batches.
    bool KeepsStill(const Camera& cam) const;
    /// Copies the kept image of the main view's batches (drawn first when stale) and draws them again where
    /// moving casters throw shadow.
    void DrawKeptBatches(const CameraView& view, const RenderList& list, const Mat4& viewProj,
                         const Mat4& lightViewProj, const PixelRect& rect, bool shadows);
    /// Rectangles of `rect` where the moving casters may throw shadow on the batches; false when that
    /// cannot be bounded.
    bool MoverShadowRects(const RenderList& list, const Mat4& viewProj, const Mat4& lightViewProj,
                          const PixelRect& rect, std::vector<PixelRect>* out) const;
    /// The mesh program of the quality for a material with or without a texture, in use.
    GlProgram& UseMesh(bool textured);
    void DrawParticles(const CameraView& view, const Mat4& viewProj);
    void DropUnused();

    GlContext& context_;
    GlProgram meshPrograms_[2][2];  // [vertex lighting][textured]
    GlProgram* mesh_ = nullptr;     // the one in use
    GlProgram depth_, particle_, fxaa_, copy_;
    std::unique_ptr<GlUi> ui_;
    GlBatches batches_;
    std::vector<const MeshDraw*> transparent_;
    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    GLuint white_ = 0;
    GLuint emptyVao_ = 0;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    // What stands still throws its shadow once, into its own map; moving casters are drawn over a copy.
    GLuint stillShadowFbo_ = 0, stillShadowTex_ = 0;
    uint64_t stillShadowKey_ = 0;
    // Texels of the moving-caster map the moving casters were drawn over last (the rest equals the still
    // map).
    struct TexelRect {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
        void Add(int x, int y) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        void Clamp(int size) {
            x0 = std::max(x0, 0);
            y0 = std::max(y0, 0);
            x1 = std::min(x1, size);
            y1 = std::min(y1, size);
        }
    };
    TexelRect moved_;
    bool movedValid_ = false;
    GLuint shadowShown_ = 0;  // the map the scene samples this frame
    GLint shadowFilter_ = 0;
    int shadowSize_ = 0;
    GLuint sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    GLuint aaFbo_ = 0, aaColor_ = 0;  // the anti-aliased 3D pass when it is drawn below screen size
    GLuint keptFbo_ = 0, keptColor_ = 0, keptDepth_ = 0;  // the main view's batches as last drawn
    uint64_t keptKey_ = 0;
    bool keepStill_ = true;
    GLuint sceneTarget_ = 0;  // the framebuffer the 3D pass draws into
    std::vector<PixelRect> rects_;
    int targetW_ = 0, targetH_ = 0;
    RenderQuality quality_;
    bool timePasses_ = false;
    PassTimes passTimes_;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    std::vector<float> particleData_;
    float shadowStrength_ = 0;
    int frames_ = 0;
};

}  // namespace qe
