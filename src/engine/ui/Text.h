#pragma once
// UTF-8 text (Chinese included) laid out in its rectangle: size, alignment, wrapping and line spacing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace qe {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalWrap { Wrap, Overflow };
enum class VerticalWrap { Truncate, Overflow };

struct TextSettings {
    bool operator==(const TextSettings&) const = default;
    float fontSize = 14;  ///< em size in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;
    float lineSpacing = 1;  ///< times the font's line height
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    Vec2 pen{0, 0};  ///< pen position on the baseline, in the rectangle's space
    float advance = 0;
    int line = 0;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  ///< glyphs of the lines shown (truncated lines left out)
    int lineCount = 0;                ///< all lines, shown or not
    int shownLines = 0;
    float lineHeight = 0;
    Vec2 size{0, 0};  ///< widest line × height of all lines: the preferred size
};

/// Breaks at line feeds (CR LF counts once), at spaces and around CJK characters (not before closing
/// punctuation).
TextLayout LayoutText(const Font* font, std::string_view text, const TextSettings& settings,
                      const UIRect& rect);

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;
    float lineSpacing = 1;

    TextSettings Settings() const;
    /// Laid out in the current rectangle with the game's CJK font (kept until the text, a setting or the size
    /// changes).
    const TextLayout& Layout() const;
    /// Width of the widest line, unwrapped.
    float PreferredWidth() const;
    /// Height of all lines, wrapped at the current width.
    float PreferredHeight() const;

private:
    struct Cache {
        std::string text;
        TextSettings settings;
        UIRect rect;
        TextLayout layout;
        bool valid = false;
    };
    mutable Cache cache_;
};

}  // namespace qe
