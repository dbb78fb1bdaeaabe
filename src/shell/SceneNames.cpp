#include "shell/SceneNames.h"

#include <charconv>
#include <cstdio>

namespace cd {

std::string levelSceneName(int levelNumber)
{
    char name[24];
    std::snprintf(name, sizeof name, "Level%03d", levelNumber);
    return name;
}

std::optional<int> levelNumberOfScene(std::string_view sceneName)
{
    constexpr std::size_t prefixLength = 5;
    if (sceneName.size() <= prefixLength) return std::nullopt;
    const std::string_view digits = sceneName.substr(prefixLength);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return number;
}

} // namespace cd
