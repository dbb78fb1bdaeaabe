/*
 * Turns a Replay into line-based text and back. Every line ends in a checksum of its own body, and
 * formatReplay() writes the lines in the order that Parser's stages demand: five header lines,
 * then store, input and hash records, an end line and the final settings. Parser takes one line at
 * a time through readLine() and record(), and the first failure stops it with a message giving the
 * byte and line. The two file functions wrap this text form and return an empty string on success,
 * otherwise a message that starts with the path.
 */
#include "app/ReplayFile.h"

#include "platform/engine/Fnv.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <type_traits>

namespace cd {

namespace {

// The error texts in record() repeat this name and the version as literals, so a change here needs
// the same change there.
constexpr std::string_view magic = "copperdrake-replay";
constexpr std::string_view formatVersion = "1";
// Must equal the number of digits hex() writes, since readLine() counts this many back from the
// end of a line.
constexpr std::size_t checksumDigits = 16;

const char* pointerTypeName(PointerEvent::Type type)
{
    switch (type) {
    case PointerEvent::Type::Down: return "down";
    case PointerEvent::Type::Move: return "move";
    case PointerEvent::Type::Up: return "up";
    case PointerEvent::Type::Cancel: return "cancel";
    }
    return "down";
}

// Looks names up through pointerTypeName(), so the words read are the ones written; a new type
// must be added to this list as well as to the switch.
std::optional<PointerEvent::Type> pointerTypeNamed(std::string_view name)
{
    for (auto type : {PointerEvent::Type::Down, PointerEvent::Type::Move, PointerEvent::Type::Up, PointerEvent::Type::Cancel})
        if (name == pointerTypeName(type)) return type;
    return std::nullopt;
}

// Serves both directions of the translation. Parser's input() tries these names before the pointer
// ones, so no key may share a pointer event's name.
constexpr std::pair<KeyCommand, std::string_view> keyNames[] = {{KeyCommand::Back, "back"}, {KeyCommand::FocusLost, "focus-lost"}};

std::string_view keyName(KeyCommand key)
{
    for (const auto& [command, name] : keyNames)
        if (command == key) return name;
    return "back";
}

std::optional<KeyCommand> keyNamed(std::string_view name)
{
    for (const auto& [command, known] : keyNames)
        if (known == name) return command;
    return std::nullopt;
}

// Pads with zeros to 16 digits, so 255 becomes 00000000000000ff and a checksum has a fixed width.
std::string hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Keys come from scene data: a space or a control byte in one would split its line.
std::string escapeKey(std::string_view key)
{
    std::string out;
    for (unsigned char c : key) {
        // The percent sign is escaped too, or a key that already holds "%20" would read back with
        // a space. For example "a b%" becomes "a%20b%25"; bytes from 0x7f up are escaped as well.
        if (c > ' ' && c < 0x7f && c != '%') {
            out += char(c);
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        }
    }
    return out;
}

class Writer {
public:
    // The checksum covers the body without the space before the digits. The body must hold no
    // newline, because readLine() ends a line at the first one.
    void line(const std::string& body) { text_ += body + " " + hex(hashText(body)) + "\n"; }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

std::string floatText(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value)); // enough digits to read back the same float
    return text;
}

std::string inputLine(const RecordedInput& input)
{
    std::string body = "input " + std::to_string(input.frame);
    if (const auto* pointer = std::get_if<PointerEvent>(&input.event))
        body += std::string(" ") + pointerTypeName(pointer->type) + " " + std::to_string(pointer->pointerId) + " " +
                floatText(pointer->position.x) + " " + floatText(pointer->position.y);
    else
        body += " " + std::string(keyName(std::get<KeyCommand>(input.event)));
    return body;
}

std::string hashLine(const RecordedHash& hash) { return "hash " + std::to_string(hash.frame) + " " + hex(hash.hash); }

// One line's words, each with its byte in the file.
struct Word {
    // A view into the text given to Parser, valid only while that text lives.
    std::string_view text;
    std::size_t byte;
};

// Holds a view of the text, not a copy, and keeps its position and stage in fields that are not
// reset, so each Parser is for a single run().
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    ReplayParse run()
    {
        ReplayParse result;
        // On failure the replay keeps what was read up to then, so a caller must look at error
        // before using it.
        if (!parseAll(result.replay)) result.error = error_;
        return result;
    }

private:
    // The header stages each take one line, in this order. Body takes lines until "end", and Final
    // takes the rest.
    enum class Stage { Header, Content, Seed, Scene, Clock, Body, Final };

    bool parseAll(Replay& replay)
    {
        bool ended = false;
        while (next_ < text_.size()) {
            if (!readLine()) return false;
            if (!record(replay, ended)) return false;
        }
        if (!ended) return fail(text_.size(), "the file ends before its \"end\" line; it was cut short");
        return true;
    }

    bool fail(std::size_t byte, const std::string& what)
    {
        error_ = "byte " + std::to_string(byte) + " (line " + std::to_string(lineNumber_) + "): " + what;
        return false;
    }

    // The next line into words_, after checking it against its checksum.
    bool readLine()
    {
        ++lineNumber_;
        lineStart_ = next_;
        const std::size_t end = text_.find('\n', next_);
        if (end == std::string_view::npos) return fail(text_.size(), "the file ends inside a line; it was cut short");
        next_ = end + 1;
        const std::string_view line = text_.substr(lineStart_, end - lineStart_);
        // The shortest line that passes is a space and 16 digits, 17 bytes; the size test must
        // come first, or the unsigned subtraction in the index would wrap.
        if (line.size() < checksumDigits + 1 || line[line.size() - checksumDigits - 1] != ' ')
            return fail(lineStart_, "the line has no checksum; the file is damaged");
        const std::string_view body = line.substr(0, line.size() - checksumDigits - 1);
        std::uint64_t sum = 0;
        const std::string_view digits = line.substr(line.size() - checksumDigits);
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), sum, 16);
        if (ec != std::errc() || ptr != digits.data() + digits.size() || sum != hashText(body))
            return fail(lineStart_, "the line does not match its checksum; the file is damaged");
        words_.clear();
        std::size_t at = 0;
        // Running while at equals the size gives one empty word for an empty body, so words_[0]
        // always exists for record(). For "end 120" the words start at 0 and 4, then at becomes 8
        // and the loop stops. Two spaces in a row give an empty word between them.
        while (at <= body.size()) {
            const std::size_t space = std::min(body.find(' ', at), body.size());
            words_.push_back({body.substr(at, space - at), lineStart_ + at});
            at = space + 1;
        }
        return true;
    }

    // The count includes the record's name, so "seed 7" is two words, and the message subtracts
    // one to speak of values.
    bool expectWords(std::size_t count)
    {
        if (words_.size() == count) return true;
        return fail(lineStart_, "\"" + std::string(words_[0].text) + "\" takes " + std::to_string(count - 1) + " value" +
                                    (count == 2 ? "" : "s") + ", found " + std::to_string(words_.size() - 1));
    }

    template <class T>
    bool number(const Word& word, T& value, int base = 10)
    {
        const char* const first = word.text.data();
        const char* const last = first + word.text.size();
        std::from_chars_result read;
        if constexpr (std::is_floating_point_v<T>)
            read = std::from_chars(first, last, value);
        else
            read = std::from_chars(first, last, value, base);
        const auto [ptr, ec] = read;
        // The whole word must be used up, so "12x" fails, as do an empty word, a value out of T's
        // range and a minus sign for an unsigned T.
        if (ec == std::errc() && ptr == word.text.data() + word.text.size() && !word.text.empty()) return true;
        return fail(word.byte, "\"" + std::string(word.text) + "\" is not a number");
    }

    bool key(const Word& word, std::string& out)
    {
        out.clear();
        for (std::size_t i = 0; i < word.text.size(); ++i) {
            if (word.text[i] != '%') {
                out += word.text[i];
                continue;
            }
            unsigned code = 0;
            // Two digits must follow: in "%41" i is 0 and 2 is below the size 3, while "%4" has
            // size 2 and is refused.
            if (i + 2 >= word.text.size()) return fail(word.byte + i, "a key's escape \"%\" is cut short");
            const auto [ptr, ec] = std::from_chars(word.text.data() + i + 1, word.text.data() + i + 3, code, 16);
            if (ec != std::errc() || ptr != word.text.data() + i + 3) return fail(word.byte + i, "a key's escape is not two hex digits");
            out += char(code);
            i += 2;
        }
        if (out.empty()) return fail(word.byte, "a settings key is empty");
        return true;
    }

    bool storeValue(StoreValues& values)
    {
        if (!expectWords(3)) return false;
        std::string name;
        std::int32_t value = 0;
        // Both parts are read before anything is appended, so a bad line adds no entry.
        if (!key(words_[1], name) || !number(words_[2], value)) return false;
        values.emplace_back(std::move(name), value);
        return true;
    }

    // One lastFrame_ serves input, hash and end lines, so frames must not decrease across all
    // three kinds. Equal frames are allowed: hash 60 may be followed by input 60, but not by input
    // 59.
    bool frameAtOrAfter(const Word& word, std::uint64_t& frame)
    {
        if (!number(word, frame)) return false;
        if (frame < lastFrame_) return fail(word.byte, "frame " + std::to_string(frame) + " follows frame " + std::to_string(lastFrame_) + "; frames never go back");
        lastFrame_ = frame;
        return true;
    }

    bool input(Replay& replay)
    {
        RecordedInput recorded;
        if (words_.size() < 3) return fail(lineStart_, "\"input\" takes a frame and an event");
        if (!frameAtOrAfter(words_[1], recorded.frame)) return false;
        if (const auto key = keyNamed(words_[2].text)) {
            if (!expectWords(3)) return false;
            recorded.event = *key;
        } else {
            const auto type = pointerTypeNamed(words_[2].text);
            if (!type) return fail(words_[2].byte, "\"" + std::string(words_[2].text) + "\" is not an input (down, move, up, cancel, back, focus-lost)");
            if (!expectWords(6)) return false;
            PointerEvent pointer;
            pointer.type = *type;
            if (!number(words_[3], pointer.pointerId) || !number(words_[4], pointer.position.x) || !number(words_[5], pointer.position.y))
                return false;
            recorded.event = pointer;
        }
        replay.inputs.push_back(recorded);
        return true;
    }

    bool hash(Replay& replay)
    {
        RecordedHash recorded;
        if (!expectWords(3) || !frameAtOrAfter(words_[1], recorded.frame) || !number(words_[2], recorded.hash, 16)) return false;
        replay.hashes.push_back(recorded);
        return true;
    }

    // The words of a line that must be `name` and one value.
    bool single(std::string_view name)
    {
        if (words_[0].text != name) return fail(words_[0].byte, "expected the \"" + std::string(name) + "\" line, found \"" +
                                                                    std::string(words_[0].text) + "\"");
        return expectWords(2);
    }

    // Handles one line according to stage_, moving on to the next stage only after the line has
    // been accepted.
    bool record(Replay& replay, bool& ended)
    {
        const std::string_view head = words_[0].text;
        switch (stage_) {
        case Stage::Header:
            if (head != magic) return fail(lineStart_, "not a replay file (it does not begin with \"copperdrake-replay\")");
            if (!expectWords(2)) return false;
            if (words_[1].text != formatVersion)
                return fail(words_[1].byte, "replay format " + std::string(words_[1].text) + " is not the format this game reads (1)");
            stage_ = Stage::Content;
            return true;
        case Stage::Content:
            if (!single("content")) return false;
            replay.contentVersion = std::string(words_[1].text);
            stage_ = Stage::Seed;
            return true;
        case Stage::Seed:
            if (!single("seed") || !number(words_[1], replay.seed)) return false;
            stage_ = Stage::Scene;
            return true;
        case Stage::Scene:
            if (!single("scene")) return false;
            replay.scene = std::string(words_[1].text);
            stage_ = Stage::Clock;
            return true;
        case Stage::Clock:
            if (!single("clock") || !number(words_[1], replay.clockStart)) return false;
            stage_ = Stage::Body;
            return true;
        case Stage::Body:
            if (head == "store") return storeValue(replay.storeAtStart);
            if (head == "input") return input(replay);
            if (head == "hash") return hash(replay);
            if (head == "end") {
                if (!expectWords(2) || !frameAtOrAfter(words_[1], replay.frames)) return false;
                stage_ = Stage::Final;
                ended = true;
                return true;
            }
            return fail(words_[0].byte, "\"" + std::string(head) + "\" is not a replay record");
        case Stage::Final:
            if (head != "final") return fail(words_[0].byte, "expected a \"final\" line after \"end\", found \"" + std::string(head) + "\"");
            return storeValue(replay.storeAtEnd);
        }
        return false;
    }

    std::string_view text_;
    std::size_t next_ = 0;
    std::size_t lineStart_ = 0;
    std::size_t lineNumber_ = 0;
    std::vector<Word> words_;
    Stage stage_ = Stage::Header;
    std::uint64_t lastFrame_ = 0;
    std::string error_;
};

} // namespace

std::string formatReplay(const Replay& replay)
{
    Writer out;
    out.line(std::string(magic) + " " + std::string(formatVersion));
    out.line("content " + replay.contentVersion);
    out.line("seed " + std::to_string(replay.seed));
    out.line("scene " + replay.scene);
    out.line("clock " + std::to_string(replay.clockStart));
    for (const auto& [key, value] : replay.storeAtStart) out.line("store " + escapeKey(key) + " " + std::to_string(value));
    // Inputs and hashes interleave in the order they happened: the hash of frame F is taken
    // when F is done, before the inputs pushed ahead of the next frame (which carry F).
    std::size_t h = 0;
    for (const RecordedInput& input : replay.inputs) {
        // The merge assumes both lists are already sorted by frame. With hashes at 60 and 120 and
        // inputs at 59, 60 and 61, the lines run input 59, hash 60, input 60, input 61, and the
        // loop after this one writes hash 120.
        for (; h < replay.hashes.size() && replay.hashes[h].frame <= input.frame; ++h)
            out.line(hashLine(replay.hashes[h]));
        out.line(inputLine(input));
    }
    for (; h < replay.hashes.size(); ++h) out.line(hashLine(replay.hashes[h]));
    out.line("end " + std::to_string(replay.frames));
    for (const auto& [key, value] : replay.storeAtEnd) out.line("final " + escapeKey(key) + " " + std::to_string(value));
    return out.take();
}

ReplayParse parseReplay(std::string_view text) { return Parser(text).run(); }

std::string writeReplayFile(const std::filesystem::path& path, const Replay& replay)
{
    // Writing beside the target and renaming at the end keeps an earlier recording at that path
    // intact until the new one has been written out.
    const std::filesystem::path partial = path.string() + ".partial";
    {
        // The enclosing block closes the file before it is renamed; the explicit flush brings
        // write errors out while they can still be reported.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << formatReplay(replay);
        if (!file.flush()) return path.string() + ": cannot write the replay there";
    }
    std::error_code ec;
    std::filesystem::rename(partial, path, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return path.string() + ": cannot write the replay there";
    }
    return {};
}

std::string readReplayFile(const std::filesystem::path& path, Replay& replay)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return path.string() + ": cannot read the replay (no such file, or not readable)";
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ReplayParse parsed = parseReplay(text);
    if (!parsed.error.empty()) return path.string() + ": " + parsed.error;
    // Assigned only after a full parse, so on error the caller's replay stays as it was.
    replay = std::move(parsed.replay);
    return {};
}

} // namespace cd
