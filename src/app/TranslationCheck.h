#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cd {

class GameObject;

// What the content check finds about translated labels: translation names without a
// text in one of the seven languages, and texts that do not fit their label's box at its
// font size in some language (measured with the game's own font layout). Each problem
// is reported once, naming the file and the object.
class TranslationCheck {
public:
    void check(const GameObject& root, const std::string& file, std::vector<std::string>& problems);

private:
    void checkLabel(const GameObject& object, const std::string& path, const std::string& file, std::vector<std::string>& problems);

    // A scene that includes another, or places a template, repeats its labels: each is
    // reported once.
    std::set<std::pair<std::string, std::string>> reportedMissing_;  // (name, language)
    std::set<std::pair<std::string, std::string>> reportedOverflow_; // (object path, language)
};

} // namespace cd
