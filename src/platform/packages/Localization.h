#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace cd {

class Text;
class World;

// The localization package: the interface language in force, by name ("English",
// "Turkish", ...). It sits on the localization object, which persists across scenes, so
// the language chosen in one screen holds in the next. The game compares the name with
// its own lists; the package takes any name it is given.
//
// A choice among the seven languages with tables is kept in the settings store under
// the package's own key and holds across restarts. Until there is one, the language is
// the system's preferred one when it is among the seven, else the scene's `language`.
class Localization : public Component {
public:
    static constexpr const char* defaultLanguage = "English";
    // Stored: 1 + the language's place in knownLanguages(); 0 when nothing was chosen.
    static constexpr const char* languageKey = "Localization.Language";

    const std::string& currentLanguage() const { return language_; }
    // Sets the language, stores it when it is one of the seven, and refreshes every
    // localized text of the world.
    void setCurrentLanguage(std::string language);

    // The text of a translation name in the current language (English when it has none).
    std::string translate(std::string_view translationName) const;

    // The package of the running game: the first active one. Null when no scene object
    // carries it.
    static Localization* of(const World& world);

    // Scene field "language": the language of a first start on a system whose own is
    // none of the seven.
    static void describe(ClassBuilder<Localization>& c) { c.field("language", &Localization::language_); }

protected:
    void awake() override;

private:
    std::string language_ = defaultLanguage;
};

// The system's preferred locales, most preferred first: LANGUAGE (a colon list), then the
// messages locale (LC_ALL, LC_MESSAGES or LANG). None under the "C" locale.
std::vector<std::string> preferredLocales();

// A label that shows the translation of a translation name in the language in force,
// and shows it again whenever the language changes. Without a name the label's authored
// text is its translation name, as gettext tables key texts by their English source.
class LocalizedText : public Component {
public:
    std::string translationName;

    void SetTranslationName(std::string name);
    void refresh();
    // The name looked up: translationName, or the authored text.
    const std::string& nameInUse() const;

    // Labels show their language before any other component starts and reads them.
    static constexpr int startsFirst = -100;
    // A translation longer than the label's box shrinks down to this share of the
    // authored size, unless the label sets its own minFontSize.
    static constexpr float smallestShare = 0.7f;
    static void allowShrinking(Text& label);
    static void describe(ClassBuilder<LocalizedText>& c);

protected:
    void awake() override;
    void start() override;

private:
    std::string authoredText_;
};

void registerLocalizationComponents();

} // namespace cd
