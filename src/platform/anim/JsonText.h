#pragma once

// Internal to the animation module: reads controller files into a cd::Value.
// ContentLibrary keeps its JSON reader private, and the JSON library stays in that one
// file for compile time, so controller files get this small strict reader.

#include "platform/scene/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace cd::anim {

// Strict JSON (no comments, no trailing commas). On failure returns nothing and sets
// `error` to "line L, column C: what".
std::optional<Value> parseJsonText(std::string_view text, std::string& error);

} // namespace cd::anim
