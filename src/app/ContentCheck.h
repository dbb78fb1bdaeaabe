#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cd {

// Loads every scene and template of a content folder and lists what is wrong, one line
// per problem, each naming its file: load errors (unknown fields and components, missing
// references and templates, broken values), animation events that no component on the
// animated object receives, animation controllers that fail to read, and sound names
// that the sound registry does not hold (those the game's code plays, and those that
// buttons and animation events ask for), translated labels without a text in one of the
// seven languages, translated texts that do not fit their label in some language, and
// level starts that lead nowhere (a StartLevel button, a map marker, or the next level
// after a level that is not the last). Empty when the content is sound.
//
// The component registry must be filled first (registerGameComponents).
std::vector<std::string> checkContent(const std::filesystem::path& contentRoot);

} // namespace cd
