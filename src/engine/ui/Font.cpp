/*
 * Loads a TrueType face through stb_truetype and answers metric, kerning and bitmap queries; it
 * also decodes UTF-8 into code points. Load creates a Font only after the face has parsed, so the
 * queries use Impl without checking it. Metrics are held in font units and scaled to the requested
 * size on each call.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <unordered_map>

#include "engine/core/Log.h"

namespace qe {

struct Font::Impl {
    // The font info points into these bytes, so they must stay unchanged for as long as it is
    // used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Unscaled advances, so one entry per character serves every size; mutable because Advance is
    // const.
    mutable std::unordered_map<char32_t, int> advances;

    float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, int face) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(Format("font {0}: cannot open the file", path));
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file takes the -1 path, so stb never reads from an empty buffer.
    int offset = impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), face);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        Log::Error(Format("font {0}: face {1} is not a readable TrueType face", path, face));
        return nullptr;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

const Font* Font::Default() {
    // A failed load is kept as well: later calls return nullptr without trying again.
    static const std::unique_ptr<Font> font = Load(kDefaultPath, 0);
    return font.get();
}

float Font::Ascent(float size) const {
    return impl_->ascent * impl_->Scale(size);
}
float Font::Descent(float size) const {
    return impl_->descent * impl_->Scale(size);
}
float Font::LineHeight(float size) const {
    // Descent is normally negative, so subtracting it adds height: 800 - (-200) + 90 = 1090 units,
    // or 21.8 pixels at size 20 with 1000 units per em.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}

float Font::Advance(char32_t c, float size) const {
    auto it = impl_->advances.find(c);
    if (it == impl_->advances.end()) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, int(c), &advance, &bearing);
        it = impl_->advances.emplace(c, advance).first;
    }
    return it->second * impl_->Scale(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
    return stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right)) * impl_->Scale(size);
}

bool Font::HasGlyph(char32_t c) const {
    return stbtt_FindGlyphIndex(&impl_->info, int(c)) != 0;
}

GlyphBitmap Font::Rasterize(char32_t c, float size) const {
    GlyphBitmap out;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    float scale = impl_->Scale(size);
    unsigned char* pixels =
        stbtt_GetCodepointBitmap(&impl_->info, scale, scale, int(c), &w, &h, &xoff, &yoff);
    // Glyphs without an outline, such as a space, have no bitmap and return the default result.
    if (!pixels) return out;
    out.width = w;
    out.height = h;
    out.left = xoff;
    // stb counts y downwards from the baseline; negating makes a top row 15 pixels above it read
    // 15.
    out.top = -yoff;
    out.pixels.assign(pixels, pixels + size_t(w) * size_t(h));
    stbtt_FreeBitmap(pixels, nullptr);
    return out;
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes, and the mask keeps its payload: C3
        // A9 has one extra byte, 3 from the lead, then (3 << 6) | 0x29 = U+00E9.
        int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra > 0 ? b & (0x3F >> extra) : 0;
        bool ok = extra > 0 && i + size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cb = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = (cb & 0xC0) == 0x80;
            cp = (cp << 6) | (cb & 0x3F);
        }
        // Only one byte is skipped, so decoding resumes at the next: a trailing E2 82 yields two
        // replacement characters.
        if (!ok) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

}  // namespace qe
