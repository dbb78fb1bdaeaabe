/*
 * Maps a language name from a button, or the one already set at start, to a package setting and a
 * lit marker. Both paths run through SetLanguage, which sets the package language first and then
 * switches the markers. The name list and markers() are parallel arrays joined only by index, so
 * their order must stay the same.
 */
#include "shell/LanguageController.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLookup.h"
#include "platform/packages/Localization.h"

#include <algorithm>
#include <array>

namespace cd {

namespace {

constexpr const char* brasil = "Brasil";
// Entry i belongs to entry i of markers(): "German" is found at index 3, which lights
// GermanSelected. A new language needs an entry at the same place in both.
constexpr std::array<std::string_view, 8> buttonArguments{"English", "Turkish", "French",     "German",
                                                     "Italian", "Spanish", "Portuguese", brasil};

} // namespace

void LanguageController::describe(ClassBuilder<LanguageController>& c)
{
    c.field("EnglishSelected", &LanguageController::EnglishSelected)
        .field("TurkishSelected", &LanguageController::TurkishSelected)
        .field("FrenchSelected", &LanguageController::FrenchSelected)
        .field("GermanSelected", &LanguageController::GermanSelected)
        .field("ItalianSelected", &LanguageController::ItalianSelected)
        .field("SpanishSelected", &LanguageController::SpanishSelected)
        .field("PortugueseSelected", &LanguageController::PortugueseSelected)
        .field("BrasilSelected", &LanguageController::BrasilSelected)
        .operation("SetLanguage", &LanguageController::SetLanguage);
}

void LanguageController::start()
{
    // The current language goes back through SetLanguage, which sets it to itself again and lights
    // its marker. Without the package the markers stay as the scene has them.
    if (const Localization* localization = Localization::of(world()))
        SetLanguage(localization->currentLanguage());
    else
        reportMissingPackage(*this, "Localization");
}

std::array<Ref<GameObject>*, 8> LanguageController::markers()
{
    return {&EnglishSelected, &TurkishSelected, &FrenchSelected,     &GermanSelected,
            &ItalianSelected, &SpanishSelected, &PortugueseSelected, &BrasilSelected};
}

void LanguageController::SetLanguage(std::string language)
{
    // Only the package gets "Portuguese" for "Brasil"; `language` keeps the button's name, so the
    // search below still lights BrasilSelected. A missing package does not stop the markers from
    // changing.
    if (Localization* localization = Localization::of(world()))
        localization->setCurrentLanguage(language == brasil ? "Portuguese" : language);
    const auto chosen = std::find(buttonArguments.begin(), buttonArguments.end(), language);
    if (chosen == buttonArguments.end()) return; // another name: the markers stay
    const auto index = static_cast<std::size_t>(chosen - buttonArguments.begin());
    const auto all = markers();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (*all[i]) (*all[i])->setActive(i == index);
}

} // namespace cd
