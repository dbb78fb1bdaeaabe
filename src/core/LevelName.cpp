/*
 * Extracts the level number from a scene name, giving no value for a name of another form.
 */
#include "core/LevelName.h"

#include <charconv>

namespace cd {

namespace {
constexpr std::string_view levelPrefix = "Level";
}

std::optional<int> levelNumberOfScene(std::string_view sceneName)
{
    if (!sceneName.starts_with(levelPrefix)) return std::nullopt;
    const std::string_view digits = sceneName.substr(levelPrefix.size());
    // Checked before parsing because from_chars accepts a leading minus and stops quietly at a
    // letter, as in "Level-3" or "Level3b".
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt; // too many digits
    return number;
}

} // namespace cd
