/*
 * Checks font metrics, UTF-8 decoding, line breaking and the Text component without opening a
 * window. Expected positions and sizes are built from the font's own metrics, so the layout checks
 * hold whatever the face's proportions are. The wrapping cases form a table: a sample string is
 * measured unwrapped, the real text is laid out in a box sized as a multiple of that width, and
 * the glyphs are regrouped by line for comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace {

using qe::Font;
using qe::TextAnchor;
using qe::TextSettings;
using qe::UIRect;

// Throws rather than returning null, so a font that failed to load ends the calling test with a
// message instead of a null dereference.
const Font& Cjk() {
    const Font* f = Font::Default();
    if (!f) throw std::runtime_error("the CJK font did not load");
    return *f;
}

std::vector<std::u32string> Lines(const qe::TextLayout& layout) {
    // Each glyph's line indexes this vector unchecked, so it has to stay below shownLines.
    std::vector<std::u32string> lines(size_t(layout.shownLines));
    for (const auto& g : layout.glyphs) lines[size_t(g.line)].push_back(g.codepoint);
    return lines;
}

TEST(Font, MeasuresAndRasterizesCjkWithoutAWindow) {
    const Font& f = Cjk();
    EXPECT_TRUE(f.HasGlyph(U'你'));
    EXPECT_GT(f.Advance(U'你', 20), 0);
    EXPECT_FLOAT_EQ(f.Advance(U'你', 40), 2 * f.Advance(U'你', 20)) << "metrics scale with the size";
    // The small slack admits a face without a line gap, whose line height equals ascent minus
    // descent.
    EXPECT_GT(f.LineHeight(30), f.Ascent(30) - f.Descent(30) - 1e-3f);
    auto glyph = f.Rasterize(U'城', 32);
    ASSERT_GT(glyph.width * glyph.height, 0);
    EXPECT_GT(glyph.top, 0) << "drawn above the baseline";
    int inked = 0;
    // A blank bitmap of the right size would pass the checks above, so pixels over half strength
    // are counted as well.
    for (uint8_t p : glyph.pixels) inked += p > 128;
    EXPECT_GT(inked, 20);
}

TEST(Font, MissingFileIsAnErrorNamingIt) {
    qe::LogCapture log;
    // Quiet mode is static state shared by later tests, so it is switched back right after the
    // load. The capture still sees the error meanwhile.
    qe::Log::SetQuiet(true);
    EXPECT_EQ(Font::Load("/no/such/font.ttc"), nullptr);
    qe::Log::SetQuiet(false);
    EXPECT_EQ(log.Count(qe::LogLevel::Error, "/no/such/font.ttc"), 1);
}

TEST(Font, Utf8DecodesAndMarksBadBytes) {
    EXPECT_EQ(qe::DecodeUtf8("你a升级"), U"你a升级");
    // 0xff can start no sequence and gives one mark. 0xe4 announces three bytes but one follows,
    // and both of these give a mark of their own, three in all.
    EXPECT_EQ(qe::DecodeUtf8("a\xff\xe4\xbd"), U"a\uFFFD\uFFFD\uFFFD") << "stray, then truncated";
}

struct WrapCase {
    const char* name;
    std::string text;
    float widths;         // box width in widths of `measure`; 0: no wrapping
    std::string measure;  // unwrapped
    std::vector<std::u32string> lines;
};

class TextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, BreaksWhereTextMayBreak) {
    const WrapCase& c = GetParam();
    TextSettings s;
    s.fontSize = 30;
    // Wrapping is off while the sample is measured, so the empty rect passed for it cannot break
    // it.
    s.horizontalOverflow = qe::HorizontalWrap::Overflow;
    float width = c.widths * qe::LayoutText(&Cjk(), c.measure, s, {}).size.x;
    if (c.widths > 0) s.horizontalOverflow = qe::HorizontalWrap::Wrap;
    auto layout = qe::LayoutText(&Cjk(), c.text, s, UIRect{0, 0, width, 1000});
    EXPECT_EQ(Lines(layout), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextWrap,
    ::testing::Values(
        WrapCase{"CjkAnywhere", "你好世界", 2.5f, "你", {U"你好", U"世界"}},
        WrapCase{"ClosingPunctuationStaysBehind", "你好，世界", 2.5f, "你", {U"你", U"好，", U"世界"}},
        WrapCase{"LatinAtSpaces", "hello world", 0.9f, "hello world", {U"hello", U"world"}},
        WrapCase{"LongWordBreaksInside", "aaaaaaaa", 0.55f, "aaaaaaaa", {U"aaaa", U"aaaa"}},
        WrapCase{"LineFeedsAndCrLfOnce", "市长！\r\n欢迎\n来", 10, "你", {U"市长！", U"欢迎", U"来"}},
        WrapCase{"OverflowKeepsOneLine", "你好世界你好世界", 0, "你", {U"你好世界你好世界"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, AlignsAndTruncatesButReportsTheFullSize) {
    const Font& f = Cjk();
    TextSettings s;
    s.fontSize = 20;
    s.lineSpacing = 1.5f;
    float em = f.Advance(U'城', 20), line = f.LineHeight(20) * 1.5f;
    // Spans -100 to 100 by -50 to 50, centred on the origin, so a centred line of two one-em
    // glyphs starts at -em.
    UIRect rect{-100, -50, 200, 100};

    s.alignment = TextAnchor::MiddleCenter;
    auto one = qe::LayoutText(&f, "城市", s, rect);
    EXPECT_NEAR(one.glyphs[0].pen.x, -em, 1e-3f);
    // With y growing upwards, a single line centred on 0 has its top at line / 2, and the baseline
    // lies one ascent below that.
    EXPECT_NEAR(one.glyphs[0].pen.y, line / 2 - f.Ascent(20), 1e-3f);

    s.alignment = TextAnchor::LowerRight;
    auto right = qe::LayoutText(&f, "城", s, rect);
    EXPECT_NEAR(right.glyphs[0].pen.x, 100 - em, 1e-3f);
    EXPECT_NEAR(right.glyphs[0].pen.y, -50 + line - f.Ascent(20), 1e-3f);

    s.alignment = TextAnchor::UpperLeft;
    // One and a half lines high: the second line would end at 2 * line, past the edge, so one is
    // shown.
    UIRect short_{0, 0, 200, line * 1.5f};
    auto cut = qe::LayoutText(&f, "一\n二\n三", s, short_);
    EXPECT_EQ(cut.lineCount, 3);
    EXPECT_EQ(cut.shownLines, 1) << "lines that do not fit are left out";
    EXPECT_NEAR(cut.size.y, 3 * line, 1e-3f) << "the preferred height counts them all";
}

TEST(TextComponent, PreferredSizes) {
    qe::Object box("label");
    auto* rt = box.AddComponent<qe::RectTransform>();
    // 3.5 characters by 2.5 lines: the eight characters below wrap as 3, 3 and 2.
    rt->SetSizeDelta({Cjk().Advance(U'欢', 30) * 3.5f, Cjk().LineHeight(30) * 2.5f});
    auto* text = box.AddComponent<qe::Text>();
    text->fontSize = 30;
    text->text = "欢迎来到您的城市";
    EXPECT_NEAR(text->PreferredWidth(), 8 * Cjk().Advance(U'欢', 30), 1e-2f);
    EXPECT_NEAR(text->PreferredHeight(), 3 * Cjk().LineHeight(30), 1e-2f) << "wrapped at the current width";
    EXPECT_EQ(text->Layout().shownLines, 2) << "the box holds two and a half lines";
    text->text = "欢迎";
    EXPECT_EQ(text->Layout().glyphs.size(), 2u) << "a new text is laid out afresh";
    // One character now fits on a line, so two characters take two lines. Nothing is called to
    // refresh the layout between the change and the check.
    rt->SetSizeDelta({Cjk().Advance(U'欢', 30) * 1.5f, 400});
    EXPECT_EQ(text->Layout().shownLines, 2) << "and so is a new size";
}

}  // namespace
