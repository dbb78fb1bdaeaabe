// The only file that includes the JSON library (it costs seconds per translation unit).

#include "platform/scene/JsonReader.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace cd {

namespace {

using Json = nlohmann::ordered_json;

// Deeper nesting than this is refused rather than risking the stack.
constexpr int maxDepth = 64;

// Reads well-formed text straight into values, several times faster than the library's
// parser, which keeps every token's text for its messages. It takes only the forms
// content files are written in and refuses anything else: broken text, a repeated key,
// deep nesting, code point escapes, a byte-order mark, whole numbers of more than 18
// digits, numbers a double cannot hold. What it refuses, the library's parser reads
// again, to give the same value or word the error.
class FastPathReader {
public:
    explicit FastPathReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    std::optional<Value> read()
    {
        skipSpace();
        Value root = value(0);
        skipSpace();
        if (refused_ || at_ != end_) return std::nullopt;
        return root;
    }

private:
    // Each step returns what it read; once one refuses, `refused_` is set and every
    // caller gives up, dropping what it has.
    Value value(int depth)
    {
        if (at_ == end_) return refuse();
        switch (*at_) {
        case '{': return object(depth + 1);
        case '[': return array(depth + 1);
        case '"': return Value{string()};
        case 't': return literal("true", Value{true});
        case 'f': return literal("false", Value{false});
        case 'n': return literal("null", Value{});
        default: return number();
        }
    }

    Value refuse()
    {
        refused_ = true;
        return Value{};
    }

    // Items and members of the open containers wait on one stack each, so that every
    // finished container is allocated once at its final size.
    template <class Item>
    static std::vector<Item> takeFrom(std::vector<Item>& stack, std::size_t first)
    {
        const auto begin = stack.begin() + std::ptrdiff_t(first);
        std::vector<Item> items(std::make_move_iterator(begin), std::make_move_iterator(stack.end()));
        stack.erase(begin, stack.end());
        return items;
    }

    Value array(int depth)
    {
        if (depth > maxDepth) return refuse();
        ++at_;
        const std::size_t first = items_.size();
        skipSpace();
        if (!consume(']')) {
            do {
                skipSpace();
                items_.push_back(value(depth));
                if (refused_) return {};
                skipSpace();
            } while (consume(','));
            if (!consume(']')) return refuse();
        }
        return Value{takeFrom(items_, first)};
    }

    Value object(int depth)
    {
        if (depth > maxDepth) return refuse();
        ++at_;
        const std::size_t first = members_.size();
        skipSpace();
        if (!consume('}')) {
            do {
                skipSpace();
                if (at_ == end_ || *at_ != '"') return refuse();
                std::string key = string();
                if (refused_) return {};
                for (std::size_t i = first; i < members_.size(); ++i)
                    if (members_[i].first == key) return refuse();
                skipSpace();
                if (!consume(':')) return refuse();
                skipSpace();
                members_.emplace_back(std::move(key), value(depth));
                if (refused_) return {};
                skipSpace();
            } while (consume(','));
            if (!consume('}')) return refuse();
        }
        return Value{takeFrom(members_, first)};
    }

    std::string string()
    {
        ++at_;
        std::string text;
        const char* run = at_; // the stretch since the last escape, copied in one go
        while (at_ != end_) {
            const auto c = static_cast<unsigned char>(*at_);
            if (c == '"') {
                text.append(run, std::size_t(at_ - run));
                ++at_;
                return text;
            }
            if (c == '\\') {
                text.append(run, std::size_t(at_ - run));
                if (!escape(text)) break;
                run = at_;
            } else if (c < 0x20) {
                break;
            } else if (c < 0x80) {
                ++at_;
            } else {
                const std::size_t length = utf8SequenceLength();
                if (length == 0) break;
                at_ += length;
            }
        }
        refused_ = true;
        return {};
    }

    bool escape(std::string& out)
    {
        if (end_ - at_ < 2) return false;
        const char c = at_[1];
        switch (c) {
        case '"':
        case '\\':
        case '/': out += c; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: return false;
        }
        at_ += 2;
        return true;
    }

    // The length of the well-formed UTF-8 sequence at `at_`, 0 for anything else
    // (overlong forms, surrogates, beyond U+10FFFF, cut short).
    std::size_t utf8SequenceLength() const
    {
        const auto byte = [&](std::size_t i) { return at_ + i < end_ ? static_cast<unsigned char>(at_[i]) : 0u; };
        const auto within = [](unsigned b, unsigned low, unsigned high) { return b >= low && b <= high; };
        const unsigned lead = byte(0);
        if (within(lead, 0xC2, 0xDF)) return within(byte(1), 0x80, 0xBF) ? 2 : 0;
        if (within(lead, 0xE0, 0xEF)) {
            const unsigned low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
            return within(byte(1), low, high) && within(byte(2), 0x80, 0xBF) ? 3 : 0;
        }
        if (within(lead, 0xF0, 0xF4)) {
            const unsigned low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
            return within(byte(1), low, high) && within(byte(2), 0x80, 0xBF) && within(byte(3), 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    Value number()
    {
        const char* start = at_;
        const bool negative = consume('-');
        const char* wholeStart = at_;
        if (!consume('0') && !digits()) return refuse(); // after a leading zero, no more digits
        const char* wholeEnd = at_;
        bool whole = true;
        if (consume('.')) {
            whole = false;
            if (!digits()) return refuse();
        }
        if (consume('e') || consume('E')) {
            whole = false;
            if (!consume('+')) consume('-');
            if (!digits()) return refuse();
        }
        if (whole) {
            if (wholeEnd - wholeStart > 18) return refuse(); // may not fit: the library decides
            std::int64_t magnitude = 0;
            for (const char* d = wholeStart; d != wholeEnd; ++d) magnitude = magnitude * 10 + (*d - '0');
            return Value{negative ? -magnitude : magnitude};
        }
        double number = 0.0;
#ifdef __EMSCRIPTEN__
        // The browser build's libc++ has no from_chars for doubles; strtod reads the same
        // text there, where the locale is always "C".
        const std::string text(start, at_);
        char* stop = nullptr;
        number = std::strtod(text.c_str(), &stop);
        if (stop != text.c_str() + text.size()) return refuse();
#else
        const auto [end, problem] = std::from_chars(start, at_, number);
        if (problem != std::errc{} || end != at_) return refuse();
#endif
        return Value{number};
    }

    bool digits()
    {
        const char* start = at_;
        while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
        return at_ != start;
    }

    Value literal(std::string_view word, Value value)
    {
        if (std::size_t(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return refuse();
        at_ += word.size();
        return value;
    }

    bool consume(char c)
    {
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }

    void skipSpace()
    {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }

    const char* at_;
    const char* end_;
    bool refused_ = false;
    std::vector<Value> items_;
    std::vector<Value::Member> members_;
};

// Builds our values straight from the parser's events: no JSON document in between.
class ValueBuilder {
public:
    std::optional<Value> root;
    std::string problem;     // ours: nesting, a repeated key
    std::string syntaxError; // the parser's, "[json.exception.parse_error.101] parse error at ..."

    bool null() { return put(Value{}); }
    bool boolean(bool b) { return put(Value{b}); }
    bool number_integer(std::int64_t i) { return put(Value{i}); }
    bool number_unsigned(std::uint64_t u) { return put(u > std::uint64_t(INT64_MAX) ? Value{double(u)} : Value{std::int64_t(u)}); }
    bool number_float(double d, const std::string&) { return put(Value{d}); }
    bool string(std::string& text) { return put(Value{std::move(text)}); }
    bool binary(Json::binary_t&) { return refuse("holds a value that is not JSON data"); }

    bool start_object(std::size_t) { return open(true); }
    bool key(std::string& name)
    {
        // The parser would keep the last of two equal keys; refuse them instead.
        for (const auto& member : open_.back().members)
            if (member.first == name) return refuse("key \"" + name + "\" appears twice in one object");
        open_.back().key = std::move(name);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e)
    {
        syntaxError = e.what();
        return false;
    }

private:
    struct Open {
        bool isObject;
        Value::Array items;
        Value::Object members;
        std::string key;
    };

    bool refuse(std::string why)
    {
        problem = std::move(why);
        return false;
    }
    bool tooDeep() const { return open_.size() > std::size_t(maxDepth); }
    bool open(bool isObject)
    {
        if (tooDeep()) return refuse("nested more than " + std::to_string(maxDepth) + " levels deep");
        open_.push_back({isObject, {}, {}, {}});
        return true;
    }
    bool close()
    {
        Open done = std::move(open_.back());
        open_.pop_back();
        return done.isObject ? put(Value{std::move(done.members)}) : put(Value{std::move(done.items)});
    }
    bool put(Value value)
    {
        if (tooDeep()) return refuse("nested more than " + std::to_string(maxDepth) + " levels deep");
        if (open_.empty()) {
            root = std::move(value);
        } else if (Open& top = open_.back(); top.isObject) {
            top.members.emplace_back(std::move(top.key), std::move(value));
        } else {
            top.items.push_back(std::move(value));
        }
        return true;
    }

    std::vector<Open> open_;
};

std::optional<Value> parseWithLibrary(std::string_view text, std::string_view label, std::string& error)
{
    ValueBuilder builder;
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &builder);
    if (!builder.syntaxError.empty()) {
        // what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        const std::string& what = builder.syntaxError;
        const auto bracket = what.find("] ");
        error = std::string(label) + ": not valid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
        return std::nullopt;
    }
    if (!parsed || !builder.root) {
        error = std::string(label) + ": " + (builder.problem.empty() ? std::string("not valid JSON") : builder.problem);
        return std::nullopt;
    }
    return std::move(builder.root);
}

} // namespace

std::optional<Value> parseJson(std::string_view text, std::string_view label, std::string& error)
{
    if (auto value = FastPathReader(text).read()) return value;
    return parseWithLibrary(text, label, error);
}

std::optional<Value> readJsonFile(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": file not found";
        return std::nullopt;
    }
    std::string text;
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec) text.reserve(std::size_t(size));
    char chunk[16384];
    while (in.read(chunk, sizeof chunk), in.gcount() > 0) text.append(chunk, std::size_t(in.gcount()));
    return parseJson(text, path.string(), error);
}

} // namespace cd
