/*
 * Turns a level number into its scene name, formatted into a local buffer and returned as a
 * std::string.
 */
#include "shell/SceneNames.h"

#include <cstdio>

namespace cd {

std::string levelSceneName(int levelNumber)
{
    // Room for "Level", a 32-bit int of up to 11 characters with its sign, and the terminator: 17
    // in all.
    char name[24];
    std::snprintf(name, sizeof name, "Level%03d", levelNumber);
    return name;
}

} // namespace cd
