#pragma once
// Draws the UI canvases as batched quads on top of the 3D frame: images (simple, filled, tinted, rounded),
// raw images and text from a glyph atlas filled on demand.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Math.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/gl/GlFontAtlas.h"
#include "engine/render/gl/GlProgram.h"

namespace qe {

class GlRenderer;
class Graphic;
class Image;
class RawImage;
class Text;
class World;
struct DrawItem;
struct Texture;

class GlUi {
public:
    explicit GlUi(GlRenderer& renderer) : renderer_(renderer) {}
    ~GlUi();
    bool Init(bool gles, std::string* error);
    /// Draws every canvas of `world` into the bound framebuffer of `width` x `height` pixels.
    void Draw(World& world, int width, int height);
    /// Draw calls the last Draw made.
    int DrawCalls() const { return drawCalls_; }

private:
    enum Mode { kColor = 0, kGlyph = 1, kGrey = 2 };
    struct Vertex {
        Vec2 pos;  // pixels
        Vec2 uv;
        Color color;
        Vec4 shape;  // position from the rectangle's centre, half size (pixels)
        Vec2 mode;   // Mode, corner radius (pixels)
    };

    void DrawImage(const Image& image, const DrawItem& item);
    void DrawRawImage(const RawImage& image, const DrawItem& item);
    void DrawText(const Text& text, const DrawItem& item);
    /// A quad given by its own-space corners (bottom-left, bottom-right, top-right, top-left) and uvs.
    void Quad(const DrawItem& item, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], GLuint texture, Mode mode,
              float radius = 0);
    void Triangle(const DrawItem& item, const Vec2 (&pts)[3], const Vec2 (&uvs)[3], GLuint texture,
                  Mode mode);
    void Use(GLuint texture, const DrawItem& item);
    Vertex Make(const DrawItem& item, Vec2 local, Vec2 uv, Mode mode, float radius) const;
    /// Files the current item's vertices into the earliest batch of its look it can join.
    void Place();
    /// Draws every batch, in order, and empties them.
    void Submit();
    void DrawSliced(const DrawItem& item, const SpriteImage& sprite, GLuint texture, Mode mode);
    const SpriteImage& Sprite(const std::string& key);
    /// Greyed out when the graphic's material file asks for the "grey" effect.
    Mode ModeOf(const Graphic& g);

    GlRenderer& renderer_;
    GlProgram program_;
    GlProgram plain_;  // for the batches with no picture: no texture lookup
    GlProgram* current_ = nullptr;
    GlFontAtlas atlas_;
    GLuint vao_ = 0, vbo_ = 0;
    // What the graphics ask for, grouped by look (texture and clip). A graphic may join an earlier batch of
    // its look when nothing drawn in between overlaps it: blending order only shows where pixels overlap.
    struct Look {
        GLuint texture = 0;
        bool clipped = false;
        Vec4 clip{0, 0, 0, 0};
        bool operator==(const Look& o) const {
            return texture == o.texture && clipped == o.clipped && clip == o.clip;
        }
    };
    struct Box {
        Vec2 lo, hi;
        bool Overlaps(const Box& o) const {
            return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
        }
    };
    struct Batch {
        Look look;
        std::vector<Vertex> vertices;
        std::vector<Box> boxes;  // one per graphic in it
        Box bounds;
    };
    std::vector<Vertex> pending_;  // the graphic being drawn
    Look pendingLook_;
    std::vector<Batch> batches_;
    size_t batchCount_ = 0;  // batches_ in use this frame (the rest keep their storage)
    std::vector<Vertex> upload_;
    std::unordered_map<std::string, SpriteImage> sprites_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> rawTextures_;
    std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
    int drawCalls_ = 0;
};

}  // namespace qe
