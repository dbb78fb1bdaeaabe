/*
 * Turns JSON text into a tree of Value objects by recursive descent, in one pass over the input.
 * parseJsonText builds a Reader and calls its document method, where value picks a branch from the
 * next character and recurses through object and array. The parsing methods share one cursor,
 * pos_, and each leaves it just past what it has read. A syntax error is thrown as a ParseError
 * holding a byte offset, so the nested calls pass no error codes; parseJsonText catches it and
 * words it as a line and column.
 */
#include "platform/anim/JsonText.h"

#include <charconv>
#include <cstdint>

namespace cd::anim {

namespace {

// Nesting uses the call stack, so this bound stops deep input from overflowing it. The outermost
// value is at depth 0; anything at depth 65 fails, plain numbers included.
constexpr int maxDepth = 64;

struct ParseError {
    std::size_t at;
    std::string what;
};

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    Value document()
    {
        skipSpace();
        Value v = value(0);
        skipSpace();
        if (pos_ < text_.size()) fail("unexpected text after the end of the document");
        return v;
    }

    std::string where(std::size_t at) const
    {
        int line = 1, column = 1;
        for (std::size_t i = 0; i < at && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

private:
    // noreturn lets value and the parsing loops end in a failure without a dummy return.
    [[noreturn]] void fail(std::string what) const { throw ParseError{pos_, std::move(what)}; }
    [[noreturn]] static void failAt(std::size_t at, std::string what) { throw ParseError{at, std::move(what)}; }

    void skipSpace()
    {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) ++pos_;
    }

    bool consume(std::string_view word)
    {
        // Near the end substr returns a shorter piece, which compares unequal, so no length check
        // is needed. A mismatch leaves pos_ alone, so value can try the next word.
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    Value value(int depth)
    {
        if (depth > maxDepth) fail("nested more than " + std::to_string(maxDepth) + " levels deep");
        if (pos_ >= text_.size()) fail("unexpected end of the file");
        const char c = text_[pos_];
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') return Value{string()};
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        if (consume("true")) return Value{true};
        if (consume("false")) return Value{false};
        if (consume("null")) return Value{};
        fail(std::string("unexpected character '") + c + "'");
    }

    Value object(int depth)
    {
        ++pos_; // {
        Value::Object members;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return Value{std::move(members)};
        }
        for (;;) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') fail("expected a quoted key");
            const std::size_t keyAt = pos_;
            std::string key = string();
            for (const auto& m : members)
                if (m.first == key) failAt(keyAt, "key \"" + key + "\" appears twice");
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':') fail("expected ':' after a key");
            ++pos_;
            skipSpace();
            // std::move here is only a cast; key is moved from when the member is built, after
            // value has returned.
            members.emplace_back(std::move(key), value(depth + 1));
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                // The loop now insists on another key, so a trailing comma as in {"a":1,} is an
                // error.
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == '}') {
                ++pos_;
                return Value{std::move(members)};
            }
            fail("expected ',' or '}'");
        }
    }

    Value array(int depth)
    {
        ++pos_; // [
        Value::Array items;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return Value{std::move(items)};
        }
        for (;;) {
            skipSpace();
            items.push_back(value(depth + 1));
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (pos_ < text_.size() && text_[pos_] == ']') {
                ++pos_;
                return Value{std::move(items)};
            }
            fail("expected ',' or ']'");
        }
    }

    unsigned hex4()
    {
        // Checked once up front so that the loop can index the text without its own bounds test.
        if (pos_ + 4 > text_.size()) fail("a \\u escape needs 4 hex digits");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[pos_++];
            code <<= 4;
            if (h >= '0' && h <= '9')
                code |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f')
                code |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                code |= unsigned(h - 'A' + 10);
            else
                fail("a \\u escape needs 4 hex digits");
        }
        return code;
    }

    // The callers pair or reject surrogates first, so code is at most 0x10FFFF and four bytes are
    // enough. Example: 0x20AC takes the three-byte branch and gives E2 82 AC.
    static void appendUtf8(std::string& out, unsigned code)
    {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    std::string string()
    {
        ++pos_; // opening quote
        std::string out;
        for (;;) {
            if (pos_ >= text_.size()) fail("text without its closing quote");
            const char c = text_[pos_++];
            if (c == '"') return out;
            // char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative and
            // be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) failAt(pos_ - 1, "a control character inside text (write \\n, \\t)");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) fail("text without its closing quote");
            const char e = text_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                unsigned code = hex4();
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (!consume("\\u")) fail("a lone surrogate in a \\u escape");
                    const unsigned low = hex4();
                    if (low < 0xDC00 || low > 0xDFFF) fail("a lone surrogate in a \\u escape");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                } else if (code >= 0xDC00 && code <= 0xDFFF) {
                    fail("a lone surrogate in a \\u escape");
                }
                appendUtf8(out, code);
                break;
            }
            default: fail(std::string("unknown escape '\\") + e + "'");
            }
        }
    }

    Value number()
    {
        const std::size_t start = pos_;
        // Decided by spelling, not by value: 1.0 and 1e3 become doubles.
        bool integral = true;
        if (text_[pos_] == '-') ++pos_;
        auto digits = [&] {
            const std::size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            return pos_ - from;
        };
        // A leading zero stands alone: in 012 the number ends after the 0, and the caller rejects
        // the 1 that follows.
        if (pos_ < text_.size() && text_[pos_] == '0') {
            ++pos_;
        } else if (digits() == 0) {
            fail("a number needs digits");
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            integral = false;
            ++pos_;
            if (digits() == 0) fail("a number needs digits after '.'");
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            integral = false;
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (digits() == 0) fail("a number needs digits in its exponent");
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + pos_;
        if (integral) {
            std::int64_t i = 0;
            // An integer too large for 64 bits falls through and is read as a double, as
            // 9223372036854775808 is.
            if (auto r = std::from_chars(first, last, i); r.ec == std::errc{}) return Value{i};
        }
        // from_chars ignores the locale, unlike strtod.
        double d = 0.0;
        if (auto r = std::from_chars(first, last, d); r.ec != std::errc{}) fail("a number out of range");
        return Value{d};
    }

    // A view, not a copy: the caller's text must outlive the Reader.
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

// The text "null" yields a filled optional holding an empty Value, so test the optional itself for
// failure. error is written only on failure, and exceptions other than ParseError pass through.
std::optional<Value> parseJsonText(std::string_view text, std::string& error)
{
    Reader reader(text);
    try {
        return reader.document();
    } catch (const ParseError& e) {
        error = reader.where(e.at) + ": " + e.what;
        return std::nullopt;
    }
}

} // namespace cd::anim
