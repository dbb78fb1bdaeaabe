// The only file that includes the JSON library (it costs seconds per translation unit).

#include "platform/scene/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace cd {

namespace {

using Json = nlohmann::ordered_json;

// Deeper nesting than this is refused rather than risking the stack.
constexpr int maxDepth = 64;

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

} // namespace

std::optional<Value> parseJson(std::string_view text, std::string_view label, std::string& error)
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

std::optional<Value> readJsonFile(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": file not found";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), path.string(), error);
}

} // namespace cd
