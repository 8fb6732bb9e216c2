/*
 * Turns the UI's draw list into as few OpenGL draw calls as paint order allows. Draw walks the
 * list and each graphic is cut into triangles that gather in pending_ under one look (texture and
 * clip). Place then files them into an earlier batch of the same look, or a new one, and Submit
 * uploads all batches in one buffer and draws them in order. Submit relies on the buffer, vertex
 * array and blend state that Draw sets, and Init must have succeeded before that. An atlas restart
 * can also trigger Submit in the middle of a text.
 */
#include "engine/render/gl/GlUi.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace qe {

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from `c` at `angle` (radians, 0 = +x, counter-clockwise) leaves the rectangle [lo, hi].
Vec2 RectExit(Vec2 c, float angle, Vec2 lo, Vec2 hi) {
    Vec2 d{std::cos(angle), std::sin(angle)};
    // The nearest side the ray heads for is where it leaves. From (0, 0) in [-2, 2] x [-1, 1] at
    // 45 degrees, x gives t = 2.83 and y gives 1.41, so the exit is (1, 1). The 1e-6 thresholds
    // matter for pivots on the border: the cosine of kPi / 2 comes out as a tiny negative number,
    // and from a left corner that would give t = 0 and collapse the ray onto the pivot.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (hi.x - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (lo.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (hi.y - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (lo.y - c.y) / d.y);
    return c + d * t;
}

}  // namespace

// Deleting needs the GL context current, so this object has to go before the context does.
GlUi::~GlUi() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
}

// Stops at the first program that fails to build, before any GL buffer is made. The atlas callback
// set at the end holds `this`, so the object must not change address afterwards.
bool GlUi::Init(bool gles, std::string* error) {
    std::string plain = std::string("#define PLAIN\n") + shaders::kUiFragment;
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, gles, error) ||
        !plain_.Build("ui", shaders::kUiVertex, plain.c_str(), gles, error))
        return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    // The position in this table is the attribute location in kUiVertex. A new Vertex field needs
    // an entry here, a higher loop bound and a matching input in the shader.
    const struct {
        GLint size;
        size_t offset;
    } attrs[] = {{2, offsetof(Vertex, pos)},
                 {2, offsetof(Vertex, uv)},
                 {4, offsetof(Vertex, color)},
                 {4, offsetof(Vertex, shape)},
                 {2, offsetof(Vertex, mode)}};
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attrs[i].size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(attrs[i].offset));
    }
    glBindVertexArray(0);
    // Glyphs waiting in batches are drawn before the atlas writes over them.
    atlas_.OnRestart([this] { Submit(); });
    return true;
}

GlUi::Mode GlUi::ModeOf(const Graphic& g) {
    if (g.material.empty()) return kColor;
    // The result is cached even when loading gives null, so a bad key is tried once and then draws
    // as kColor.
    auto [it, added] = materials_.try_emplace(g.material);
    if (added) it->second = LoadMaterialByKey(g.material);
    return it->second && it->second->shader == "grey" ? kGrey : kColor;
}

const SpriteImage& GlUi::Sprite(const std::string& key) {
    auto it = sprites_.find(key);
    if (it != sprites_.end()) return it->second;
    // A missing sprite is logged once and then drawn as its plain colour.
    return sprites_.emplace(key, key.empty() ? SpriteImage{} : LoadSpriteByKey(key)).first->second;
}

GlUi::Vertex GlUi::Make(const DrawItem& item, Vec2 local, Vec2 uv, Mode mode, float radius) const {
    Vec4 p = item.toScreen * Vec4(local, 0, 1);
    // The length of the first column is taken as the scale for both axes, so toScreen may rotate
    // but is expected to scale evenly. Shape values are stored in screen pixels because
    // kUiFragment fades its edge over one pixel: a 100 x 40 rectangle at scale 2 gets half size
    // (100, 40), and a radius of 8 becomes 16.
    float scale = glm::length(Vec2(item.toScreen[0]));
    Vec2 centre = item.rect.Center();
    Vec2 half = item.rect.Size() * 0.5f * scale;
    return {Vec2(p), uv, item.color, Vec4((local - centre) * scale, half), Vec2(float(mode), radius * scale)};
}

void GlUi::Use(GLuint texture, const DrawItem& item) {
    // The clip is zeroed when unused, so that unclipped graphics compare equal whatever their clip
    // field holds.
    Look look{texture, item.clipped,
              item.clipped ? Vec4(item.clip.x, item.clip.y, item.clip.width, item.clip.height) : Vec4(0)};
    if (look == pendingLook_) return;
    // The waiting vertices belong to the old look, and Place files them under pendingLook_, so
    // this must come before the assignment.
    Place();
    pendingLook_ = look;
}

void GlUi::Quad(const DrawItem& item, const Vec2 (&c)[4], const Vec2 (&uv)[4], GLuint texture, Mode mode,
                float radius) {
    Use(texture, item);
    // Two triangles share the diagonal from corner 0 to corner 2, so callers must pass the corners
    // in order round the quad.
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) pending_.push_back(Make(item, c[i], uv[i], mode, radius));
}

void GlUi::Triangle(const DrawItem& item, const Vec2 (&p)[3], const Vec2 (&uv)[3], GLuint texture,
                    Mode mode) {
    Use(texture, item);
    // Radius 0 switches off the corner test in kUiFragment for these pieces.
    for (int i = 0; i < 3; ++i) pending_.push_back(Make(item, p[i], uv[i], mode, 0));
}

void GlUi::Place() {
    if (pending_.empty()) return;
    Box box{pending_[0].pos, pending_[0].pos};
    for (const Vertex& v : pending_) {
        box.lo = glm::min(box.lo, v.pos);
        box.hi = glm::max(box.hi, v.pos);
    }
    // Walk back over the batches drawn after the one this graphic could join, stopping at the first
    // that overlaps it.
    Batch* into = nullptr;
    for (size_t i = batchCount_; i-- > 0;) {
        Batch& b = batches_[i];
        // The look is tested before the overlap: joining a batch that this graphic overlaps is
        // fine, since its vertices are appended and so drawn later. Text, a separate white panel,
        // then more text clear of the panel makes two batches; if the second text lies on the
        // panel, it needs a third.
        if (b.look == pendingLook_) {
            into = &b;
            break;
        }
        // The overall bounds reject most cases cheaply, but they also span the gaps between
        // graphics, so the single boxes decide.
        if (b.bounds.Overlaps(box) &&
            std::any_of(b.boxes.begin(), b.boxes.end(), [&](const Box& o) { return o.Overlaps(box); }))
            break;
    }
    if (!into) {
        // Batches past batchCount_ are leftovers whose vectors are reused, hence the clearing
        // below.
        if (batchCount_ == batches_.size()) batches_.emplace_back();
        into = &batches_[batchCount_++];
        into->look = pendingLook_;
        into->vertices.clear();
        into->boxes.clear();
        into->bounds = box;
    }
    into->vertices.insert(into->vertices.end(), pending_.begin(), pending_.end());
    into->boxes.push_back(box);
    into->bounds.lo = glm::min(into->bounds.lo, box.lo);
    into->bounds.hi = glm::max(into->bounds.hi, box.hi);
    pending_.clear();
}

void GlUi::Submit() {
    Place();
    if (batchCount_ == 0) return;
    upload_.clear();
    for (size_t i = 0; i < batchCount_; ++i)
        upload_.insert(upload_.end(), batches_[i].vertices.begin(), batches_[i].vertices.end());
    // Replaces the whole buffer, which must be bound to GL_ARRAY_BUFFER. Draws issued by an
    // earlier Submit in the same frame still use the old contents, as GL keeps commands in order.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(upload_.size() * sizeof(Vertex)), upload_.data(),
                 GL_STREAM_DRAW);
    GLint first = 0;
    for (size_t i = 0; i < batchCount_; ++i) {
        const Batch& b = batches_[i];
        const Look& look = b.look;
        if (look.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // The clip is in framebuffer pixels with y upwards from the bottom, as in kUiVertex,
            // so it needs no flip.
            glScissor(GLint(std::floor(look.clip.x)), GLint(std::floor(look.clip.y)),
                      GLsizei(std::ceil(look.clip.z)), GLsizei(std::ceil(look.clip.w)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        GlProgram& p = look.texture == renderer_.WhiteTexture() ? plain_ : program_;
        if (current_ != &p) {
            p.Use();
            current_ = &p;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, look.texture);
        glDrawArrays(GL_TRIANGLES, first, GLsizei(b.vertices.size()));
        first += GLint(b.vertices.size());
        ++drawCalls_;
    }
    batchCount_ = 0;
}

void GlUi::DrawImage(const Image& image, const DrawItem& item) {
    const SpriteImage& sprite = Sprite(image.sprite);
    const std::shared_ptr<Texture>& tex = sprite.texture;
    GLuint id = renderer_.TextureFor(tex);
    Mode mode = ModeOf(image);
    Vec2 lo = item.rect.Min(), hi = item.rect.Max();
    Vec2 uvLo(sprite.uv.x, sprite.uv.y), uvSize(sprite.uv.z, sprite.uv.w);
    if (image.type == ImageType::Sliced && tex) {
        DrawSliced(item, sprite, id, mode);
        return;
    }
    // Shrinks the longer side to the sprite's own proportions, keeping the centre. A 200 x 100
    // sprite in a 100 x 100 rectangle has want = 2 and have = 1, so half.y becomes 25 and the
    // image 100 x 50.
    if (image.preserveAspect && tex && tex->height > 0 && item.rect.height > 0 && uvSize.y > 0) {
        float want = float(tex->width) * uvSize.x / (float(tex->height) * uvSize.y);
        float have = item.rect.width / item.rect.height;
        Vec2 c = item.rect.Center(), half = item.rect.Size() * 0.5f;
        if (have > want)
            half.x = half.y * want;
        else
            half.y = half.x / want;
        lo = c - half;
        hi = c + half;
    }
    float fill = image.type == ImageType::Filled ? image.FillAmount() : 1;
    if (fill <= 0) return;
    bool linear = image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical;
    // A full radial fill covers the whole rectangle, so it takes the single quad as well.
    if (fill >= 1 || linear) {
        Vec2 a = lo, b = hi, ua{0, 0}, ub{1, 1};
        if (fill < 1) {
            int axis = image.fillMethod == FillMethod::Horizontal ? 0 : 1;
            // Position and texture coordinate are cut by the same share, so the picture is
            // cropped, not squeezed. At width 100 and fill 0.25, origin 0 keeps 0 to 25 with u
            // from 0 to 0.25; another origin keeps 75 to 100 with u from 0.75 to 1.
            if (image.fillOrigin == 0) {
                b[axis] = lo[axis] + (hi[axis] - lo[axis]) * fill;
                ub[axis] = fill;
            } else {
                a[axis] = hi[axis] - (hi[axis] - lo[axis]) * fill;
                ua[axis] = 1 - fill;
            }
        }
        ua = uvLo + ua * uvSize;
        ub = uvLo + ub * uvSize;
        Quad(item, {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}},
             {{ua.x, ua.y}, {ub.x, ua.y}, {ub.x, ub.y}, {ua.x, ub.y}}, id, mode, image.cornerRadius);
        return;
    }
    // Radial fills sweep about a corner (90), an edge's middle (180) or the centre (360).
    Vec2 size = hi - lo;
    float sweep = image.fillMethod == FillMethod::Radial90    ? kPi / 2
                  : image.fillMethod == FillMethod::Radial180 ? kPi
                                                              : 2 * kPi;
    // The mask keeps the table lookups below in range for any stored value; 5 acts as 1.
    int origin = image.fillOrigin & 3;
    Vec2 pivot;
    float start;  // angle of the sweep's first edge
    if (image.fillMethod == FillMethod::Radial90) {
        const Vec2 corners[4] = {
            lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};  // bottom-left, top-left, top-right, bottom-right
        pivot = corners[origin];
        // Each start is chosen so that a clockwise quarter turn stays inside the rectangle: from
        // the bottom-left corner it runs from straight up to straight right.
        const float starts[4] = {kPi / 2, 0, -kPi / 2, kPi};
        start = starts[origin];
    } else if (image.fillMethod == FillMethod::Radial180) {
        const Vec2 mids[4] = {{lo.x + size.x / 2, lo.y},
                              {lo.x, lo.y + size.y / 2},
                              {lo.x + size.x / 2, hi.y},
                              {hi.x, lo.y + size.y / 2}};  // bottom, left, top, right
        pivot = mids[origin];
        const float starts[4] = {kPi, kPi / 2, 0, -kPi / 2};
        start = starts[origin];
    } else {
        pivot = lo + size * 0.5f;
        const float starts[4] = {-kPi / 2, kPi, kPi / 2, 0};  // bottom, left, top, right
        start = starts[origin];
    }
    // Clockwise runs down from `start`; the other way covers the same part starting from its far edge.
    float dirSign = image.fillClockwise ? -1.0f : 1.0f;
    // Counter-clockwise from the bottom-left corner, the start moves from kPi / 2 to 0 and the
    // angle then rises. A full turn begins at the same edge either way, so it is not shifted.
    if (!image.fillClockwise && sweep < 2 * kPi) start -= sweep;
    // A whole turn gets 48 steps: half of a Radial360 fill takes 24, half of a Radial90 takes 6,
    // and 4 is the least.
    const int steps = std::max(4, int(48 * fill * sweep / (2 * kPi)));
    auto uvOf = [&](Vec2 p) { return uvLo + (p - lo) / size * uvSize; };
    Vec2 prev = RectExit(pivot, start, lo, hi);
    for (int i = 1; i <= steps; ++i) {
        float a = start + dirSign * sweep * fill * float(i) / float(steps);
        Vec2 next = RectExit(pivot, a, lo, hi);
        Triangle(item, {pivot, prev, next}, {uvOf(pivot), uvOf(prev), uvOf(next)}, id, mode);
        prev = next;
    }
}

// Nine pieces: corners keep the border's size, edges stretch one way, the middle both.
void GlUi::DrawSliced(const DrawItem& item, const SpriteImage& sprite, GLuint id, Mode mode) {
    Vec2 lo = item.rect.Min(), hi = item.rect.Max();
    // Both border vectors run left, bottom, right, top. `border` is in the rectangle's units and
    // places the corners, while `borderPixels` is in texture pixels and places the cuts in the
    // sprite.
    Vec4 b = sprite.border;
    // Borders wider than the rectangle shrink in proportion.
    float sx = b.x + b.z > 0 ? std::min(1.0f, item.rect.width / (b.x + b.z)) : 1;
    // Borders of 30 and 30 in a height of 40 give sy = 2/3, so each takes 20 and the middle row
    // has no height left.
    float sy = b.y + b.w > 0 ? std::min(1.0f, item.rect.height / (b.y + b.w)) : 1;
    const float xs[4] = {lo.x, lo.x + b.x * sx, hi.x - b.z * sx, hi.x};
    const float ys[4] = {lo.y, lo.y + b.y * sy, hi.y - b.w * sy, hi.y};
    Vec2 texSize(float(sprite.texture->width), float(sprite.texture->height));
    Vec2 uvLo(sprite.uv.x, sprite.uv.y), uvHi = uvLo + Vec2(sprite.uv.z, sprite.uv.w);
    Vec4 bp = sprite.borderPixels;
    const float us[4] = {uvLo.x, uvLo.x + bp.x / texSize.x, uvHi.x - bp.z / texSize.x, uvHi.x};
    const float vs[4] = {uvLo.y, uvLo.y + bp.y / texSize.y, uvHi.y - bp.w / texSize.y, uvHi.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Drops empty columns and rows, which come from a zero border or from borders that use
            // up the rectangle.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            Quad(item, {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}},
                 {{us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}}, id, mode);
        }
}

void GlUi::DrawRawImage(const RawImage& image, const DrawItem& item) {
    auto [it, added] = rawTextures_.try_emplace(image.texture);
    if (added && !image.texture.empty()) it->second = LoadTextureByKey(image.texture);
    // A live texture wins over the one loaded by key.
    GLuint id = renderer_.TextureFor(image.liveTexture ? image.liveTexture : it->second);
    Vec2 lo = item.rect.Min(), hi = item.rect.Max();
    Vec4 r = image.uvRect;
    Quad(item, {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}},
         {{r.x, r.y}, {r.x + r.z, r.y}, {r.x + r.z, r.y + r.w}, {r.x, r.y + r.w}}, id, ModeOf(image));
}

void GlUi::DrawText(const Text& text, const DrawItem& item) {
    const Font* font = Font::Default();
    if (!font || text.text.empty()) return;
    float scale = glm::length(Vec2(item.toScreen[0]));
    // Glyphs are rasterised at the rounded size and scaled back: size 10 at scale 1.26 gives 13
    // pixels, and each atlas pixel then covers 10/13 of a unit, so the text keeps its laid-out
    // width.
    int px = std::max(1, int(std::lround(float(text.fontSize) * scale)));
    float unitsPerPixel = float(text.fontSize) / float(px);  // glyphs are made at whole pixel sizes
    TextLayout layout = text.Layout();
    GLuint atlas = atlas_.Texture();
    for (const PlacedGlyph& g : layout.glyphs) {
        // Get may restart the atlas and so submit the quads waiting; this glyph's own quad is
        // added after that, with its new coordinates.
        const AtlasGlyph* a = atlas_.Get(*font, g.codepoint, px);
        if (!a || a->width == 0) continue;
        float x0 = g.pen.x + float(a->left) * unitsPerPixel, y1 = g.pen.y + float(a->top) * unitsPerPixel;
        float x1 = x0 + float(a->width) * unitsPerPixel, y0 = y1 - float(a->height) * unitsPerPixel;
        // The bottom edge takes v1 and the top edge v0, because v runs down the glyph while y runs
        // up.
        Quad(item, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}},
             {{a->u0, a->v1}, {a->u1, a->v1}, {a->u1, a->v0}, {a->u0, a->v0}}, atlas, kGlyph);
    }
}

void GlUi::Draw(World& world, int width, int height) {
    std::vector<DrawItem> items = CollectDrawList(world);
    if (items.empty()) return;
    atlas_.BeginFrame();
    for (GlProgram* p : {&plain_, &program_}) {
        p->Use();
        p->Set("uScreen", Vec2(float(width), float(height)));
        p->Set("uTex", 0);
    }
    // Must name the program the loop used last, or Submit would skip a needed Use.
    current_ = &program_;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glDisable(GL_DEPTH_TEST);
    // Triangles may wind either way, as clockwise and counter-clockwise fills do, so culling has
    // to be off.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up as coverage: half-transparent over opaque stays
    // 0.5 + 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    pendingLook_ = {};
    drawCalls_ = 0;
    for (const DrawItem& item : items) {
        if (item.color.a <= 0) continue;
        if (auto* t = dynamic_cast<const Text*>(item.graphic))
            DrawText(*t, item);
        else if (auto* img = dynamic_cast<const Image*>(item.graphic))
            DrawImage(*img, item);
        else if (auto* raw = dynamic_cast<const RawImage*>(item.graphic))
            DrawRawImage(*raw, item);
        // Filing after every graphic gives each its own box. Otherwise neighbours with one look
        // would share a box spanning the gap between them and seem to overlap things they do not
        // touch.
        Place();
    }
    Submit();
    // The last batch may have been clipped and left the scissor test on.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace qe
