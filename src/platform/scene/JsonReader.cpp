// The only file that includes the JSON library (it costs seconds per translation unit).

#include "platform/scene/JsonReader.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace cd {

namespace {

using Json = nlohmann::ordered_json;

// Deeper nesting than this is refused rather than risking the stack.
constexpr int maxDepth = 64;

std::optional<Value> toValue(const Json& j, int depth, std::string& error)
{
    if (depth > maxDepth) {
        error = "nested more than " + std::to_string(maxDepth) + " levels deep";
        return std::nullopt;
    }
    switch (j.type()) {
    case Json::value_t::null: return Value{};
    case Json::value_t::boolean: return Value{j.get<bool>()};
    case Json::value_t::number_integer: return Value{j.get<std::int64_t>()};
    case Json::value_t::number_unsigned: {
        const auto u = j.get<std::uint64_t>();
        if (u > std::uint64_t(INT64_MAX)) return Value{double(u)};
        return Value{std::int64_t(u)};
    }
    case Json::value_t::number_float: return Value{j.get<double>()};
    case Json::value_t::string: return Value{j.get<std::string>()};
    case Json::value_t::array: {
        Value::Array items;
        items.reserve(j.size());
        for (const auto& item : j) {
            auto value = toValue(item, depth + 1, error);
            if (!value) return std::nullopt;
            items.push_back(std::move(*value));
        }
        return Value{std::move(items)};
    }
    case Json::value_t::object: {
        Value::Object members;
        members.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it) {
            auto value = toValue(it.value(), depth + 1, error);
            if (!value) return std::nullopt;
            members.emplace_back(it.key(), std::move(*value));
        }
        return Value{std::move(members)};
    }
    default: error = "holds a value that is not JSON data"; return std::nullopt;
    }
}

} // namespace

std::optional<Value> parseJson(std::string_view text, std::string_view label, std::string& error)
{
    // The parser keeps the last of two equal keys; catch them on the way in instead.
    std::vector<std::set<std::string>> keysPerObject;
    std::string duplicate;
    auto watchKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start: keysPerObject.emplace_back(); break;
        case Json::parse_event_t::object_end:
            if (!keysPerObject.empty()) keysPerObject.pop_back();
            break;
        case Json::parse_event_t::key:
            if (!keysPerObject.empty() && !keysPerObject.back().insert(parsed.get<std::string>()).second && duplicate.empty())
                duplicate = parsed.get<std::string>();
            break;
        default: break;
        }
        return true;
    };

    Json j;
    try {
        j = Json::parse(text.begin(), text.end(), watchKeys);
    } catch (const Json::exception& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        const std::string what = e.what();
        const auto bracket = what.find("] ");
        error = std::string(label) + ": not valid JSON: " + (bracket == std::string::npos ? what : what.substr(bracket + 2));
        return std::nullopt;
    }
    if (!duplicate.empty()) {
        error = std::string(label) + ": key \"" + duplicate + "\" appears twice in one object";
        return std::nullopt;
    }
    std::string problem;
    auto value = toValue(j, 0, problem);
    if (!value) error = std::string(label) + ": " + problem;
    return value;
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
