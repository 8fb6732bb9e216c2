/*
 * Turns a UTF-8 string into glyphs placed in one rectangle. LayoutText decodes the string, has
 * BreakLines split it into lines, measures each line and then sets the pens from the top line
 * down, with y growing upward. Text keeps one result in a mutable cache that Layout refreshes when
 * an input differs. The two preferred-size methods lay the text out afresh and leave that cache
 * alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/Font.h"

namespace qe {

namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\u3000';
}

bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters that may not start a line; LastBreak keeps them with the character before them.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosers = U",.!?;:)]}%，。！？、；：）」』】》〉…";
    return kClosers.find(c) != std::u32string_view::npos;
}

float WidthOf(const Font& font, const std::u32string& s, float size) {
    float x = 0;
    // Kerning belongs to a pair, so the first character has none. BreakLines adds up the same
    // terms one character at a time.
    for (size_t i = 0; i < s.size(); ++i)
        x += font.Advance(s[i], size) + (i ? font.Kerning(s[i - 1], s[i], size) : 0);
    return x;
}

/// Where a line ending in `probe` may break last: after a space or beside a CJK character; 0 when nowhere.
size_t LastBreak(const std::u32string& probe) {
    // Needs a non-empty probe, or size() - 1 would wrap round. Scanning from the end finds the
    // latest break: for "ab cd" k = 4 lies inside a word, k = 3 follows the space, so the line
    // keeps "ab " and "cd" moves on.
    for (size_t k = probe.size() - 1; k > 0; --k) {
        char32_t before = probe[k - 1], after = probe[k];
        bool may = IsSpace(before) || IsCjk(before) || IsCjk(after);
        if (may && !NoBreakBefore(after) && !IsSpace(after)) return k;
    }
    return 0;
}

/// Paragraphs split at line feeds, each wrapped greedily when a width is given.
std::vector<std::u32string> BreakLines(const Font& font, const std::u32string& text, float size,
                                       float width) {
    // Starts with one line, so empty text still counts as one line and a final line feed adds an
    // empty one.
    std::vector<std::u32string> lines(1);
    float lineWidth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
            lines.emplace_back();
            lineWidth = 0;
            continue;
        }
        std::u32string& cur = lines.back();
        float add = font.Advance(c, size) + (cur.empty() ? 0 : font.Kerning(cur.back(), c, size));
        // Spaces do not trigger a wrap; they may hang past the edge and LayoutText trims them. The
        // first character of a line is accepted whatever its width, so even a tiny width makes
        // progress. The 0.01 absorbs rounding error.
        if (width > 0 && !cur.empty() && !IsSpace(c) && lineWidth + add > width + 0.01f) {
            std::u32string probe = cur + c;
            size_t cut = LastBreak(probe);
            if (cut == 0) cut = cur.size();  // one long word: break inside it
            std::u32string rest = probe.substr(cut);
            cur = probe.substr(0, cut);
            // Measured anew because the kerning across the cut is gone, and before the push, which
            // moves rest away and may leave cur dangling.
            lineWidth = WidthOf(font, rest, size);
            lines.push_back(std::move(rest));
            continue;
        }
        cur.push_back(c);
        lineWidth += add;
    }
    return lines;
}

}  // namespace

TextLayout LayoutText(const Font* font, std::string_view text, const TextSettings& s, const UIRect& rect) {
    TextLayout out;
    if (!font) return out;
    std::u32string chars = DecodeUtf8(text);
    // Zero tells BreakLines not to wrap, so an empty rectangle gets a tiny width instead and still
    // wraps.
    float width = s.horizontalOverflow == HorizontalWrap::Wrap ? std::max(rect.width, 0.001f) : 0;
    std::vector<std::u32string> lines = BreakLines(*font, chars, s.fontSize, width);

    out.lineHeight = font->LineHeight(s.fontSize) * s.lineSpacing;
    out.lineCount = int(lines.size());
    std::vector<float> widths;
    for (auto& line : lines) {
        // Trailing spaces take no room.
        while (!line.empty() && IsSpace(line.back())) line.pop_back();
        float x = WidthOf(*font, line, s.fontSize);
        widths.push_back(x);
        out.size.x = std::max(out.size.x, x);
    }
    out.size.y = out.lineHeight * float(lines.size());

    // Only whole lines count as shown: a height of 50 with lines of 20 gives int(2.5) = 2. The
    // size above still covers all lines.
    int shown = out.lineCount;
    if (s.verticalOverflow == VerticalWrap::Truncate)
        shown = std::min(shown, int((rect.height + 0.01f) / std::max(out.lineHeight, 0.001f)));
    out.shownLines = shown;
    float blockHeight = out.lineHeight * float(shown);

    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so column 2 and
    // row 1.
    int column = int(s.alignment) % 3, row = int(s.alignment) / 3;
    float top = rect.y + rect.height;
    // Centres the shown lines only: with y 0, height 100 and a block of 40 the top is 70 and the
    // block ends at 30.
    if (row == 1) top = rect.y + rect.height / 2 + blockHeight / 2;
    if (row == 2) top = rect.y + blockHeight;
    float ascent = font->Ascent(s.fontSize);
    for (int li = 0; li < shown; ++li) {
        const std::u32string& line = lines[size_t(li)];
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - widths[size_t(li)]) / 2;
        if (column == 2) x = rect.x + rect.width - widths[size_t(li)];
        float baseline = top - out.lineHeight * float(li) - ascent;
        for (size_t i = 0; i < line.size(); ++i) {
            char32_t c = line[i];
            if (i) x += font->Kerning(line[i - 1], c, s.fontSize);
            float advance = font->Advance(c, s.fontSize);
            out.glyphs.push_back({c, {x, baseline}, advance, li});
            x += advance;
        }
    }
    return out;
}

TextSettings Text::Settings() const {
    return {float(fontSize), alignment, horizontalOverflow, verticalOverflow, lineSpacing};
}

const TextLayout& Text::Layout() const {
    const RectTransform* rt = rectTransform();
    UIRect rect = rt ? rt->Rect() : UIRect{};
    TextSettings settings = Settings();
    // The rectangle's position counts too, since the pens are stored in its space. The returned
    // reference is to the cache, so a later call that lays out again changes what it shows.
    if (!cache_.valid || cache_.text != text || !(cache_.settings == settings) || !(cache_.rect == rect)) {
        cache_ = {text, settings, rect, LayoutText(Font::Default(), text, settings, rect), true};
    }
    return cache_.layout;
}

float Text::PreferredWidth() const {
    TextSettings s = Settings();
    // Without wrapping the empty rectangle does not matter, and truncation drops glyphs but not
    // measured width.
    s.horizontalOverflow = HorizontalWrap::Overflow;
    return LayoutText(Font::Default(), text, s, {}).size.x;
}

float Text::PreferredHeight() const {
    const RectTransform* rt = rectTransform();
    return LayoutText(Font::Default(), text, Settings(), rt ? rt->Rect() : UIRect{}).size.y;
}

}  // namespace qe
