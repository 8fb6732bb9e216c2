/*
 * Fills one single-channel texture with glyphs from left to right in rows, adding a glyph the
 * first time Get is asked for it. When no row is left, Restart empties the table and begins again
 * at the top, at most once between two BeginFrame calls. Pointers that Get returned are invalid
 * after a restart, so text that uses them has to be drawn by the end of the onRestart_ callback.
 */
#include "engine/render/gl/GlFontAtlas.h"

#include <vector>

#include "engine/ui/Font.h"

namespace qe {

GlFontAtlas::~GlFontAtlas() {
    if (texture_) glDeleteTextures(1, &texture_);
}

GLuint GlFontAtlas::Texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        std::vector<uint8_t> zero(size_t(kSize) * kSize, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return texture_;
}

void GlFontAtlas::Restart() {
    if (onRestart_) onRestart_();
    glyphs_.clear();
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    restartedThisFrame_ = true;
}

const AtlasGlyph* GlFontAtlas::Get(const Font& font, char32_t c, int pixelSize) {
    uint64_t key = (uint64_t(c) << 16) | uint64_t(pixelSize & 0xffff);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    GlyphBitmap bmp = font.Rasterize(c, float(pixelSize));
    if (bmp.width + 2 > kSize || bmp.height + 2 > kSize) return nullptr;
    // At penX_ 2000, a glyph 50 wide would need 2051, past 2048, so a new row begins.
    if (penX_ + bmp.width + 1 > kSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + bmp.height + 1 > kSize) {
        if (restartedThisFrame_) return nullptr;
        Restart();
    }
    AtlasGlyph g;
    g.width = bmp.width;
    g.height = bmp.height;
    g.left = bmp.left;
    g.top = bmp.top;
    // A glyph without pixels skips the upload but is still stored, so it is not rasterized again.
    if (bmp.width > 0 && bmp.height > 0) {
        glBindTexture(GL_TEXTURE_2D, Texture());
        // Rows are tightly packed: with the default alignment of 4, a glyph 13 pixels wide would
        // be read as 16 bytes a row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, bmp.width, bmp.height, GL_RED, GL_UNSIGNED_BYTE,
                        bmp.pixels.data());
    }
    g.u0 = float(penX_) / kSize;
    g.v0 = float(penY_) / kSize;
    g.u1 = float(penX_ + bmp.width) / kSize;
    g.v1 = float(penY_ + bmp.height) / kSize;
    penX_ += bmp.width + 1;
    rowHeight_ = std::max(rowHeight_, bmp.height);
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace qe
