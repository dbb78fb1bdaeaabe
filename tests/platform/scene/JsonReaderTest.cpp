/*
 * Tests what parseJson() accepts, how it stores values and what it reports on refusal. A good text
 * gives a Value tree that keeps members in file order; a bad one gives a result that tests false
 * and a message that begins with the document name passed in. The tables pair each text with its
 * expected outcome, so a new case is usually one more row. The last test covers readJsonFile()
 * with a path that does not exist.
 */
#include "platform/scene/JsonReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cd {
namespace {

TEST(JsonReader, KeepsFileOrderEscapesAndWholeNumbersApartFromOthers)
{
    std::string error;
    const auto v = parseJson(R"( {"z": [1, -2.5, 3e2, 9223372036854775807, 99999999999999999999], "s": "t\u00e9\"\n\ud83d\ude00", "a": null, "b": false} )",
                             "doc.json", error);
    ASSERT_TRUE(v) << error;
    ASSERT_EQ(v->asObject().size(), 4u);
    // Members are pairs reached by index; sorted by key, "a" would stand here instead of "z".
    EXPECT_EQ(v->asObject()[0].first, "z");
    EXPECT_EQ(v->asObject()[2].first, "a");
    const auto& z = v->member("z")->asArray();
    EXPECT_TRUE(z[0].isInt());
    EXPECT_FALSE(z[1].isInt());
    EXPECT_DOUBLE_EQ(z[1].asNumber(), -2.5);
    // 3e2 equals 300, but the exponent makes it a plain number: the way it is written decides, not
    // its value.
    EXPECT_FALSE(z[2].isInt());
    EXPECT_DOUBLE_EQ(z[2].asNumber(), 300.0);
    // Compared as an integer, since a double cannot hold INT64_MAX and would round it up by one.
    EXPECT_EQ(z[3].asInt(), INT64_MAX);
    EXPECT_FALSE(z[4].isInt()); // too big for a whole number: kept as a number
    EXPECT_EQ(v->member("s")->asString(), "t\xC3\xA9\"\n\xF0\x9F\x98\x80");
    EXPECT_TRUE(v->member("a")->isNull());
    EXPECT_FALSE(v->member("b")->asBool());
}

TEST(JsonReader, RefusesBrokenTextWithTheFileAndThePlace)
{
    // An empty message marks text that must parse. The column is that of the character where
    // parsing stops, or one past the end if the text runs out: "[1, 2" has five characters and
    // fails at column 6. The outermost bracket does not count as a level, so 65 brackets pass and
    // 66 are refused.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"{\"a\": 1,}", "doc.json: not valid JSON: parse error at line 1, column 9"},
        {"[1, 2", "doc.json: not valid JSON: parse error at line 1, column 6"},
        {"{\"a\": 1}\n x", "doc.json: not valid JSON: parse error at line 2, column 2"},
        {"{\"a\": 1, \"a\": 2}", "doc.json: key \"a\" appears twice in one object"},
        {"{\"outer\": {\"b\": 1}, \"inner\": {\"b\": 2}}", ""}, // the same key in two objects is fine
        {"// note\n{}", "doc.json: not valid JSON: parse error at line 1, column 1"},
        {"", "doc.json: not valid JSON: parse error at line 1, column 1"},
        {std::string(100, '[') + std::string(100, ']'), "doc.json: nested more than 64 levels deep"},
        {std::string(65, '[') + std::string(65, ']'), ""},
        {std::string(66, '[') + std::string(66, ']'), "doc.json: nested more than 64 levels deep"},
        {"{\"a\": [1, {\"b\": 2, \"c\": {\"b\": 3}, \"b\": 4}]}", "doc.json: key \"b\" appears twice in one object"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        const auto value = parseJson(text, "doc.json", error);
        if (message.empty()) {
            EXPECT_TRUE(value) << text << ": " << error;
            continue;
        }
        EXPECT_FALSE(value) << text;
        // Only the beginning is compared, which leaves the parser free to add detail after the
        // position.
        EXPECT_EQ(error.substr(0, message.size()), message) << text << "\n  got: " << error;
    }
}

TEST(JsonReader, RefusesEveryMalformedToken)
{
    // The byte cases include a lead byte without its follower, a follower on its own, overlong
    // forms (C0 80, E0 80 80), an encoded surrogate (ED A0 80) and a value above U+10FFFF (F4 90
    // 80 80). 1e400 is well formed but too large for a double, and is refused rather than read as
    // infinity.
    const std::vector<std::string> broken{
        // strings: control characters, unknown escapes, bytes that are not UTF-8, no end
        "[\"a\x01b\"]", "[\"line\nbreak\"]", "[\"\\x41\"]", "[\"\\u00G1\"]", "[\"\\ud800\"]", "[\"\xC3\"]", "[\"\xC3(\"]",
        "[\"\x80\"]", "[\"\xC0\x80\"]", "[\"\xE0\x80\x80\"]", "[\"\xED\xA0\x80\"]", "[\"\xF4\x90\x80\x80\"]", "[\"\xF8\x88\x80\x80\x80\"]",
        "[\"open]", "{\"a\": \"b}",
        // numbers
        "[01]", "[1.]", "[.5]", "[-]", "[+1]", "[1e]", "[1e+]", "[--1]", "[0x10]", "[1.5.2]", "[NaN]", "[1e400]", "[-1e400]",
        // literals
        "[tru]", "[nul]", "[True]", "[falsey]", "[nulll]",
        // structure
        "[1 2]", "{\"a\" 1}", "{\"a\": }", "{1: 2}", "[1,]", "[,1]", "{,}", "[1]]", "{\"a\": 1}}", "[1] x", "{\"a\": 1", "[\"a\":1]", "'a'",
    };
    for (const std::string& text : broken) {
        std::string error;
        EXPECT_FALSE(parseJson(text, "doc.json", error)) << text;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind("doc.json: not valid JSON", 0), 0u) << text << "\n  got: " << error;
    }
}

TEST(JsonReader, ReadsNumbersAsWholeWhenTheyHaveNoFractionOrExponent)
{
    struct Case {
        std::string text;
        bool whole;
        double value;
    };
    // The 64-bit range decides at both ends: -9223372036854775808 is still whole, while one less,
    // or 9223372036854775808, falls back to a double. A number too small for a double, such as
    // 1e-400, becomes zero and is no error.
    const std::vector<Case> cases{
        {"0", true, 0.0},
        {"-0", true, 0.0},
        {"42", true, 42.0},
        {"-17", true, -17.0},
        {"123456789012345678", true, 123456789012345678.0},
        {"1234567890123456789", true, 1234567890123456789.0},
        {"-9223372036854775808", true, -9223372036854775808.0},
        {"9223372036854775808", false, 9223372036854775808.0},
        {"-9223372036854775809", false, -9223372036854775809.0},
        {"0.1", false, 0.1},
        {"-1.5", false, -1.5},
        {"1E2", false, 100.0},
        {"2.5e-3", false, 0.0025},
        {"1e+2", false, 100.0},
        {"0.30000000000000004", false, 0.30000000000000004},
        {"1.7976931348623157e308", false, 1.7976931348623157e308},
        {"4.9e-324", false, 4.9e-324},
        {"1e-400", false, 0.0},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto v = parseJson("[" + c.text + "]", "doc.json", error);
        ASSERT_TRUE(v) << c.text << ": " << error;
        const Value& n = v->asArray().front();
        EXPECT_EQ(n.isInt(), c.whole) << c.text;
        // Exact on purpose: the parser must round to the same double as the compiler.
        // 0.30000000000000004 is the neighbour of 0.3, and a tolerance would hide a mix-up.
        EXPECT_EQ(n.asNumber(), c.value) << c.text;
    }
    std::string error;
    EXPECT_EQ(parseJson("-9223372036854775808", "doc.json", error)->asInt(), INT64_MIN);
    // A double cannot hold these digits exactly, so asInt() shows that the value did not pass
    // through one.
    EXPECT_EQ(parseJson("1234567890123456789", "doc.json", error)->asInt(), 1234567890123456789);
}

TEST(JsonReader, KeepsTextAsWrittenWithEscapesResolved)
{
    // Raw strings leave the escapes for the parser to resolve; the second column holds the bytes
    // expected. Byte 7F may stand unescaped, since JSON bars only the control characters below 20
    // hex. A leading byte-order mark and outer white space are dropped.
    const std::vector<std::pair<std::string, std::string>> cases{
        {R"("plain")", "plain"},
        {R"("")", ""},
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {"\"Ba\xC5\x9Fla \xE2\x82\xAC \xF0\x9F\x98\x80\x7F\"", "Ba\xC5\x9Fla \xE2\x82\xAC \xF0\x9F\x98\x80\x7F"},
        {R"("B\u00f6l\u00fcme")", "B\xC3\xB6l\xC3\xBCme"},
        {"\xEF\xBB\xBF\"after a byte-order mark\"", "after a byte-order mark"},
        {" \t\r\n\"spaced\" \n", "spaced"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        const auto v = parseJson(text, "doc.json", error);
        ASSERT_TRUE(v) << text << ": " << error;
        EXPECT_EQ(v->asString(), expected) << text;
    }
}

TEST(JsonReader, NestsListsAndObjectsInFileOrder)
{
    std::string error;
    // The keys run b, a and z, y, so file order differs from alphabetical order at both levels.
    const auto v = parseJson(R"({"b": [[], {}, [1, [2, {"k": [true, null]}]]], "a": {"z": {}, "y": [3]}})", "doc.json", error);
    ASSERT_TRUE(v) << error;
    ASSERT_EQ(v->asObject().size(), 2u);
    EXPECT_EQ(v->asObject()[0].first, "b");
    const auto& b = v->member("b")->asArray();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_TRUE(b[0].isArray() && b[0].asArray().empty());
    EXPECT_TRUE(b[1].isObject() && b[1].asObject().empty());
    // b[2] is [1, [2, {...}]]: its second item is the inner list, whose own second item is the
    // object with "k".
    const auto& inner = b[2].asArray()[1].asArray();
    EXPECT_EQ(inner[0].asInt(), 2);
    const auto& k = inner[1].member("k")->asArray();
    EXPECT_TRUE(k[0].asBool());
    EXPECT_TRUE(k[1].isNull());
    const Value* a = v->member("a");
    ASSERT_EQ(a->asObject().size(), 2u);
    EXPECT_EQ(a->asObject()[0].first, "z");
    EXPECT_EQ(a->member("y")->asArray()[0].asInt(), 3);
}

TEST(JsonReader, AMissingFileIsNamed)
{
    std::string error;
    EXPECT_FALSE(readJsonFile("/no/such/place/doc.json", error));
    // The path is repeated as it was passed in, and the wording differs from that for invalid
    // JSON, so the two failures can be told apart.
    EXPECT_EQ(error, "/no/such/place/doc.json: file not found");
}

} // namespace
} // namespace cd
