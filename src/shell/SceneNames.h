#pragma once

#include <string>
#include <string_view>

namespace cd {

inline constexpr std::string_view mainMenuScene = "MainMenu";
inline constexpr std::string_view chapterOverviewScene = "Levels-Chapter-Main";

// Objects the shell's controllers bind to by name.
inline constexpr std::string_view soundManagerObject = "SoundManager";
inline constexpr std::string_view energyPoolObject = "LifeSystem-Classic";

// "Level" and the level number padded with zeros to three digits: 7 gives "Level007",
// 100 gives "Level100". (Settings keys use the bare number: "Level7"; the number of a
// level scene is read back by levelNumberOfScene in core/LevelName.h.)
std::string levelSceneName(int levelNumber);

} // namespace cd
