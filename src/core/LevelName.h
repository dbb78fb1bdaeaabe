#pragma once

#include <optional>
#include <string_view>

namespace cd {

// The level number of a level scene: "Level003" gives 3, "Level100" gives 100. None for
// a name that is not "Level" followed by digits only.
std::optional<int> levelNumberOfScene(std::string_view sceneName);

} // namespace cd
