#pragma once

#include "platform/scene/Value.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cd {

// The one JSON reader of the content files (scenes, templates, controllers, tables).
// Members keep their file order; a key written twice in one object is an error, as is
// nesting deeper than 64 levels. On failure: nothing, and `error` reads
// "LABEL: not valid JSON: parse error at line L, column C: ..." or "LABEL: ...".
std::optional<Value> parseJson(std::string_view text, std::string_view label, std::string& error);
// The same for a file; a missing file reads "PATH: file not found".
std::optional<Value> readJsonFile(const std::filesystem::path& path, std::string& error);

} // namespace cd
