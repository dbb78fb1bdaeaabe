/*
 * Checks the text form of a replay in both directions. sampleReplay() builds a value full of edge
 * cases, formatReplay() turns it into text and parseReplay() reads it back or reports an error.
 * The damage test spoils that good text in one way at a time and expects the error to give the
 * exact byte offset and a telling phrase.
 */
#include "app/ReplayFile.h"
#include "app/ReplayText.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace cd {
namespace {

Replay sampleReplay()
{
    Replay r;
    r.contentVersion = "00ff00ff00ff00ff";
    // The largest 64-bit value, 2^64 - 1; reading it through a signed type or a double would not
    // give it back.
    r.seed = 18446744073709551615ull;
    r.scene = "Level016";
    r.clockStart = 1798912345;
    // The last key holds a space and a percent sign, so it comes back whole only if the format
    // keeps such characters apart from its own separators; its value is negative.
    r.storeAtStart = {{"Coins", 120}, {"Level1", 3}, {"Odd key%", -7}};
    // 1/3 has no exact short decimal form, two inputs share frame 61, and one pointer id is
    // negative. Frame 60 also has a hash, which the order test below relies on.
    r.inputs = {
        {0, PointerEvent{PointerEvent::Type::Down, 0, {0.5f, 0.8f}}},
        {3, PointerEvent{PointerEvent::Type::Move, 0, {0.1234567f, 0.76543211f}}},
        {60, PointerEvent{PointerEvent::Type::Up, 0, {1.0f / 3.0f, 0.0f}}},
        {61, PointerEvent{PointerEvent::Type::Cancel, -2, {0.0f, 1.0f}}},
        {61, KeyCommand::Back},
        {62, KeyCommand::FocusLost},
    };
    // The second hash has its top bit set and the last is nearly all leading zeros, so both ends
    // of the 64-bit range are tried.
    r.hashes = {{60, 0x0123456789abcdefull}, {120, 0xfedcba9876543210ull}, {130, 1}};
    r.frames = 130;
    r.storeAtEnd = {{"Coins", 150}, {"Level16", 2}};
    return r;
}

using apptest::lineStart;
using apptest::replaceLine;
using apptest::signedLine;

TEST(ReplayFile, ReadsBackExactlyWhatItWrote)
{
    const Replay written = sampleReplay();
    const ReplayParse read = parseReplay(formatReplay(written));
    // Fatal, since the comparisons below mean nothing after a failed parse; the size checks
    // further down are fatal because the loops index both lists.
    ASSERT_EQ(read.error, "");
    const Replay& r = read.replay;
    EXPECT_EQ(r.contentVersion, written.contentVersion);
    EXPECT_EQ(r.seed, written.seed);
    EXPECT_EQ(r.scene, written.scene);
    EXPECT_EQ(r.clockStart, written.clockStart);
    EXPECT_EQ(r.storeAtStart, written.storeAtStart);
    EXPECT_EQ(r.storeAtEnd, written.storeAtEnd);
    EXPECT_EQ(r.frames, written.frames);
    ASSERT_EQ(r.hashes.size(), written.hashes.size());
    for (std::size_t i = 0; i < r.hashes.size(); ++i) {
        EXPECT_EQ(r.hashes[i].frame, written.hashes[i].frame);
        EXPECT_EQ(r.hashes[i].hash, written.hashes[i].hash);
    }
    ASSERT_EQ(r.inputs.size(), written.inputs.size());
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        EXPECT_EQ(r.inputs[i].frame, written.inputs[i].frame) << i;
        // Fatal as well: std::get on a variant that holds the other alternative would throw.
        ASSERT_EQ(r.inputs[i].event.index(), written.inputs[i].event.index()) << i;
        if (const auto* pointer = std::get_if<PointerEvent>(&written.inputs[i].event)) {
            const auto& back = std::get<PointerEvent>(r.inputs[i].event);
            EXPECT_EQ(back.type, pointer->type) << i;
            EXPECT_EQ(back.pointerId, pointer->pointerId) << i;
            EXPECT_EQ(back.position.x, pointer->position.x) << i; // bit for bit: a replay needs the same floats
            EXPECT_EQ(back.position.y, pointer->position.y) << i;
        } else {
            EXPECT_EQ(std::get<KeyCommand>(r.inputs[i].event), std::get<KeyCommand>(written.inputs[i].event)) << i;
        }
    }
}

TEST(ReplayFile, TheHashOfAFrameComesBeforeTheInputsPushedAfterIt)
{
    const std::string text = formatReplay(sampleReplay());
    EXPECT_LT(lineStart(text, "hash 60 "), lineStart(text, "input 60 "));
    // With the line above this gives the order input 3, hash 60, input 60: lines follow the
    // frames, whatever their kind.
    EXPECT_LT(lineStart(text, "input 3 "), lineStart(text, "hash 60 "));
}

TEST(ReplayFile, ADamagedFileIsRefusedNamingTheByteWhereItBroke)
{
    const std::string good = formatReplay(sampleReplay());
    const std::size_t moveLine = lineStart(good, "input 3 ");
    const std::size_t endLine = lineStart(good, "end ");
    // One way to spoil the file: `damage` labels the failure message, `make` builds the text,
    // `byte` is the offset the error must name and `says` a phrase it must contain.
    struct Case {
        const char* damage;
        std::function<std::string()> make;
        std::size_t byte;
        const char* says;
    };
    // Offsets count from the start of the text. "input 3 " is 8 characters, so a bad event word
    // sits at moveLine + 8, and "input 3 move 0 0.5 " is 19, so "half" sits at moveLine + 19.
    // Cases made with replaceLine() or signedLine() expect a complaint about the content, not
    // about the checksum.
    const Case cases[] = {
        {"a digit changed inside a line", [&] { std::string t = good; t[moveLine + 6] = '4'; return t; }, moveLine, "checksum"},
        {"a line's checksum cut off", [&] { std::string t = good; return t.erase(moveLine + 10, t.find('\n', moveLine) - moveLine - 10); },
         moveLine, "no checksum"},
        {"cut in the middle of a line", [&] { return good.substr(0, moveLine + 5); }, moveLine + 5, "cut short"},
        {"cut before its end line", [&] { return good.substr(0, endLine); }, endLine, "before its \"end\" line"},
        {"not a replay at all", [&] { return signedLine("PK\x03\x04 zip"); }, 0, "not a replay file"},
        {"a later format", [&] { return replaceLine(good, "copperdrake-replay", "copperdrake-replay 2"); }, 19,
         "format 2"},
        {"frames going back", [&] { return replaceLine(good, "input 60 ", "input 2 up 0 0.5 0.5"); }, lineStart(good, "input 60 ") + 6,
         "frame 2 follows frame 60"},
        {"an unknown event", [&] { return replaceLine(good, "input 3 ", "input 3 swipe 0 0.5 0.5"); }, moveLine + 8,
         "not an input"},
        {"a coordinate that is no number", [&] { return replaceLine(good, "input 3 ", "input 3 move 0 0.5 half"); }, moveLine + 19,
         "\"half\" is not a number"},
        {"a record in the wrong place", [&] { return replaceLine(good, "scene ", "hash 4 00"); }, lineStart(good, "scene "),
         "expected the \"scene\" line"},
    };
    for (const Case& c : cases) {
        const ReplayParse read = parseReplay(c.make());
        // rfind() with position 0 matches only at the very start, and the space after the number
        // keeps byte 19 from matching byte 190.
        EXPECT_EQ(read.error.rfind("byte " + std::to_string(c.byte) + " ", 0), 0u) << c.damage << ": " << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << c.damage << ": " << read.error;
    }
}

} // namespace
} // namespace cd
