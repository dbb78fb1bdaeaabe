/*
 * Runs marked-up strings through parseRichText and compares the styled characters with a
 * written-out form. parse() flattens the result into three strings of parallel positions, so a
 * failure shows at once which character has the wrong weight or colour. Markup that can't be
 * applied, such as an unknown tag or a bad colour, must come out as visible text rather than
 * vanish.
 */
#include "platform/ui/RichText.h"
#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace cd {
namespace {

// The parse written out: the visible text, then per character 'b' for bold or '.', and
// a colour letter: w base (white), r red, g green, h half-transparent blue.
struct Parsed {
    std::string text;
    // One mark per code point, not per byte: "Şığ" in bold gives "bbb" although it takes six
    // bytes.
    std::string bold;
    std::string colours;
};

// Unexpected colours give '?', which no case expects, so they fail the comparison.
char colourLetter(const Color& c)
{
    if (c == Color(1, 1, 1, 1)) return 'w';
    if (c == Color(1, 0, 0, 1)) return 'r';
    if (c == Color(0, 1, 0, 1)) return 'g';
    // Alpha 80 in hex is 128 / 255, about 0.502, hence a range instead of an exact match.
    if (c.z == 1.0f && c.w < 0.6f && c.w > 0.4f) return 'h';
    return '?';
}

// The base style is opaque white and not bold, so 'w' and '.' mean that no tag applies.
Parsed parse(std::string_view text, bool rich = true)
{
    Parsed p;
    for (const StyledChar& c : parseRichText(text, Color(1.0f), false, rich)) {
        p.text += utf8::encode(c.codePoint);
        p.bold += c.bold ? 'b' : '.';
        p.colours += colourLetter(c.color);
    }
    return p;
}

struct Case {
    const char* what;
    const char* source;
    Parsed expected;
};

class RichTextCase : public ::testing::TestWithParam<Case> {};

TEST_P(RichTextCase, TagsStyleTheTextAndAreNotShown)
{
    const Case& c = GetParam();
    const Parsed got = parse(c.source);
    EXPECT_EQ(got.text, c.expected.text) << c.what;
    EXPECT_EQ(got.bold, c.expected.bold) << c.what;
    EXPECT_EQ(got.colours, c.expected.colours) << c.what;
}

// Colours nest: in "b<color=#00FF00>c</color>d" inside a red run, c is green and the closing tag
// brings back red for d, not the base white. A tag kept as text counts character by character, so
// "<i>x</i>" needs eight marks.
INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextCase,
    ::testing::Values(
        Case{"plain", "ab", {"ab", "..", "ww"}},
        Case{"bold run", "a<b>bc</b>d", {"abcd", ".bb.", "wwww"}},
        Case{"colour run", "a<color=#FF0000>b</color>c", {"abc", "...", "wrw"}},
        Case{"colour with alpha", "<color=#0000FF80>x</color>", {"x", ".", "h"}},
        Case{"colour by name, quoted", "<color=\"red\">x</color>", {"x", ".", "r"}},
        Case{"nested, inner colour wins and outer comes back", "<b>a<color=#FF0000>b<color=#00FF00>c</color>d</color>e</b>f",
             {"abcdef", "bbbbb.", "wrgrww"}},
        Case{"bold inside colour", "<color=#FF0000>a<b>b</b></color>", {"ab", ".b", "rr"}},
        Case{"unknown tag is text", "<i>x</i>", {"<i>x</i>", "........", "wwwwwwww"}},
        Case{"unclosed bold runs to the end", "a<b>bc", {"abc", ".bb", "www"}},
        Case{"unclosed colour runs to the end", "<color=#FF0000>ab", {"ab", "..", "rr"}},
        Case{"closing tag with nothing open is text", "a</b>", {"a</b>", ".....", "wwwww"}},
        Case{"bad colour is text", "<color=#GG0000>x", {"<color=#GG0000>x", "................", "wwwwwwwwwwwwwwww"}},
        Case{"a lone < is text", "1 < 2", {"1 < 2", ".....", "wwwww"}},
        Case{"tag never closed by >", "a<b", {"a<b", "...", "www"}},
        Case{"letters beyond ASCII inside a run", "<b>Şığ</b>ü", {"Şığü", "bbb.", "wwww"}}));

TEST(RichText, WithRichTextOffTagsAreShownAsWritten)
{
    const Parsed got = parse("<b>x</b>", false);
    EXPECT_EQ(got.text, "<b>x</b>");
    EXPECT_EQ(got.bold, "........");
}

// The third argument makes the base style bold. A closing tag returns to that base, so the second
// b must not turn regular.
TEST(RichText, ABoldTextStaysBoldAfterAClosingTag)
{
    const auto chars = parseRichText("<b>a</b>b", Color(1.0f), true);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_TRUE(chars[0].bold);
    EXPECT_TRUE(chars[1].bold);
}

} // namespace
} // namespace cd
