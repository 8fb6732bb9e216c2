#pragma once
// Glyph coverage bitmaps packed into one texture as text asks for them; starts over when it fills up.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include <epoxy/gl.h>

namespace qe {

class Font;

struct AtlasGlyph {
    int width = 0, height = 0;
    int left = 0, top = 0;                 ///< offset from the pen on the baseline, y up, pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  ///< v0 at the glyph's top row
};

class GlFontAtlas {
public:
    static constexpr int kSize = 2048;

    ~GlFontAtlas();
    /// The glyph at a pixel size, rasterized and uploaded on first use. Null when the atlas had to start
    /// over during this frame (the caller draws what it has and asks again next frame).
    const AtlasGlyph* Get(const Font& font, char32_t c, int pixelSize);
    GLuint Texture();
    /// Call once per frame before drawing text.
    void BeginFrame() { restartedThisFrame_ = false; }
    /// Called just before the atlas starts over, while it still holds the glyphs asked for so far.
    void OnRestart(std::function<void()> f) { onRestart_ = std::move(f); }

private:
    void Restart();

    GLuint texture_ = 0;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool restartedThisFrame_ = false;
    std::function<void()> onRestart_;
};

}  // namespace qe
