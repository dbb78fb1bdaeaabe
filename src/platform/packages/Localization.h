#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class World;

// The localization package: the interface language in force, by name ("English",
// "Turkish", ...). It sits on the localization object, which persists across scenes, so
// the language chosen in one screen holds in the next. The game compares the name with
// its own lists; the package takes any name it is given.
class Localization : public Component {
public:
    static constexpr const char* defaultLanguage = "English";

    const std::string& currentLanguage() const { return language_; }
    void setCurrentLanguage(std::string language) { language_ = std::move(language); }

    // The package of the running game: the first active one. Null when no scene object
    // carries it.
    static Localization* of(const World& world);

    // Scene field "language": the language in force when the object is created.
    static void describe(ClassBuilder<Localization>& c) { c.field("language", &Localization::language_); }

private:
    std::string language_ = defaultLanguage;
};

void registerLocalizationComponents();

} // namespace cd
