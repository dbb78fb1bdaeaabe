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
    EXPECT_EQ(v->asObject()[0].first, "z");
    EXPECT_EQ(v->asObject()[2].first, "a");
    const auto& z = v->member("z")->asArray();
    EXPECT_TRUE(z[0].isInt());
    EXPECT_FALSE(z[1].isInt());
    EXPECT_DOUBLE_EQ(z[1].asNumber(), -2.5);
    EXPECT_FALSE(z[2].isInt());
    EXPECT_DOUBLE_EQ(z[2].asNumber(), 300.0);
    EXPECT_EQ(z[3].asInt(), INT64_MAX);
    EXPECT_FALSE(z[4].isInt()); // too big for a whole number: kept as a number
    EXPECT_EQ(v->member("s")->asString(), "t\xC3\xA9\"\n\xF0\x9F\x98\x80");
    EXPECT_TRUE(v->member("a")->isNull());
    EXPECT_FALSE(v->member("b")->asBool());
}

TEST(JsonReader, RefusesBrokenTextWithTheFileAndThePlace)
{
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
        EXPECT_EQ(error.substr(0, message.size()), message) << text << "\n  got: " << error;
    }
}

TEST(JsonReader, AMissingFileIsNamed)
{
    std::string error;
    EXPECT_FALSE(readJsonFile("/no/such/place/doc.json", error));
    EXPECT_EQ(error, "/no/such/place/doc.json: file not found");
}

} // namespace
} // namespace cd
