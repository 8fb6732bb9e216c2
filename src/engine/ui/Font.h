#pragma once
// Glyph metrics and bitmaps of a TrueType face, read without a window (the front end rasterizes with the
// same).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qe {

/// 8-bit coverage, rows top to bottom; (left, top) place it from the pen position on the baseline, y up.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<uint8_t> pixels;
};

class Font {
public:
    /// The game's CJK face.
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    /// Face `face` of a font file or collection; nullptr, with an error line naming the file, when
    /// unreadable.
    static std::unique_ptr<Font> Load(const std::string& path, int face = 0);
    /// The CJK face, loaded on first use; nullptr when it is missing (logged once).
    static const Font* Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Metrics for an em size of `size` units.
    float Ascent(float size) const;
    /// Below the baseline: negative.
    float Descent(float size) const;
    /// Baseline to baseline: ascent − descent + line gap.
    float LineHeight(float size) const;
    float Advance(char32_t c, float size) const;
    float Kerning(char32_t left, char32_t right, float size) const;
    bool HasGlyph(char32_t c) const;
    /// Coverage bitmap of one glyph at an em size of `size` pixels.
    GlyphBitmap Rasterize(char32_t c, float size) const;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Code points of UTF-8 text; malformed bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace qe
