/*
 * Checks the path from typed text to glyph: bytes are decoded into code points, and the code
 * points are looked up in the fonts. One table of letters serves both the decoding test and the
 * glyph test, so a language added there is covered by both. Malformed bytes have their own table,
 * which fixes how many replacement characters come out and where decoding picks up again.
 */
#include "platform/ui/Font.h"
#include "platform/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace cd {
namespace {

struct Language {
    const char* name;
    // These literals need the source saved and read as UTF-8; the escapes in letters don't depend
    // on that, which makes them an independent check.
    std::string utf8;       // as a translator would type it
    std::u32string letters; // the same letters, as code points
};

// Every letter each language writes, capitals and small, with its punctuation marks.
const Language languages[] = {
    {"English", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"},
    {"Turkish", "ÇçĞğIıİiÖöŞşÜüÂâÎîÛû", U"\u00C7\u00E7\u011E\u011F\u0049\u0131\u0130\u0069\u00D6\u00F6\u015E\u015F\u00DC\u00FC\u00C2\u00E2\u00CE\u00EE\u00DB\u00FB"},
    {"French", "ÀÂÆÇÉÈÊËÎÏÔŒÙÛÜŸàâæçéèêëîïôœùûüÿ«»", U"\u00C0\u00C2\u00C6\u00C7\u00C9\u00C8\u00CA\u00CB\u00CE\u00CF\u00D4\u0152\u00D9\u00DB\u00DC\u0178\u00E0\u00E2\u00E6\u00E7\u00E9\u00E8\u00EA\u00EB\u00EE\u00EF\u00F4\u0153\u00F9\u00FB\u00FC\u00FF\u00AB\u00BB"},
    {"German", "ÄÖÜäöüß„“", U"\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00DF\u201E\u201C"},
    {"Italian", "ÀÈÉÌÍÎÒÓÙÚàèéìíîòóùú", U"\u00C0\u00C8\u00C9\u00CC\u00CD\u00CE\u00D2\u00D3\u00D9\u00DA\u00E0\u00E8\u00E9\u00EC\u00ED\u00EE\u00F2\u00F3\u00F9\u00FA"},
    {"Spanish", "ÁÉÍÑÓÚÜáéíñóúü¿¡", U"\u00C1\u00C9\u00CD\u00D1\u00D3\u00DA\u00DC\u00E1\u00E9\u00ED\u00F1\u00F3\u00FA\u00FC\u00BF\u00A1"},
    {"Portuguese", "ÀÁÂÃÇÉÊÍÓÔÕÚàáâãçéêíóôõú", U"\u00C0\u00C1\u00C2\u00C3\u00C7\u00C9\u00CA\u00CD\u00D3\u00D4\u00D5\u00DA\u00E0\u00E1\u00E2\u00E3\u00E7\u00E9\u00EA\u00ED\u00F3\u00F4\u00F5\u00FA"},
    {"shop and quotes", "€ – — ‘’ “” …", U"\u20AC \u2013 \u2014 \u2018\u2019 \u201C\u201D \u2026"},
};

TEST(TextEncoding, EveryLetterOfTheSevenLanguagesDecodes)
{
    for (const Language& l : languages) EXPECT_EQ(utf8::decode(l.utf8), l.letters) << l.name;
}

TEST(TextEncoding, EncodeAndDecodeRoundTripAcrossEverySequenceLength)
{
    // The values take 1, 2, 2, 3 and 4 bytes in UTF-8.
    for (char32_t cp : {U'A', U'\u00E9', U'\u0131', U'\u20AC', U'\U0001F600'}) {
        const std::string bytes = utf8::encode(cp);
        EXPECT_EQ(utf8::decode(bytes), std::u32string(1, cp)) << std::hex << std::uint32_t(cp);
    }
}

TEST(TextEncoding, BrokenBytesBecomeReplacementCharactersAndDecodingGoesOn)
{
    // A broken sequence costs one U+FFFD per rejected byte, and a valid byte after it survives: in
    // C3 28 the '(' is kept. C0 AF would give '/', ED A0 80 would give U+D800 and F4 90 80 80
    // would give U+110000, so all their bytes are replaced. "\xFF" and "a" are separate literals
    // because the hex escape would otherwise take in the a.
    const struct {
        const char* what;
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"lone continuation byte", "a\x80z", U"a\uFFFDz"},
        {"truncated at the end", "a\xC3", U"a\uFFFD"},
        {"lead byte then ASCII", "\xC3(z", U"\uFFFD(z"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"UTF-16 surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF" "a", U"\uFFFDa"},
    };
    for (const auto& c : cases) EXPECT_EQ(utf8::decode(c.bytes), c.expected) << c.what;
}

TEST(TextEncoding, EveryLetterOfTheSevenLanguagesHasAGlyphInBothTextFonts)
{
    const FontLibrary& fonts = FontLibrary::shared();
    // The message is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(fonts.errors().empty()) << fonts.errors().front();
    for (const Language& l : languages)
        for (char32_t cp : l.letters) {
            // The last row contains a space, so the space needs an entry in both fonts even though
            // it draws nothing.
            EXPECT_NE(fonts.regular().find(cp), nullptr) << l.name << " U+" << std::hex << std::uint32_t(cp);
            EXPECT_NE(fonts.bold().find(cp), nullptr) << l.name << " bold U+" << std::hex << std::uint32_t(cp);
        }
}

} // namespace
} // namespace cd
