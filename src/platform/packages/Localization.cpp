/*
 * Picks the interface language and keeps labels showing it. On awake the stored choice is tried
 * first, then the system's locales; failing both, the language already in the field stands. A
 * later change goes through setCurrentLanguage, which has the LocalizedText components look their
 * names up again, and the texts come from the shared TranslationLibrary. A label saves its
 * authored text in awake, before start first overwrites it, because that text may be its lookup
 * key.
 */
#include "platform/packages/Localization.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"
#include "platform/packages/Translations.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

#include <cstdlib>

namespace cd {

void registerLocalizationComponents()
{
    ComponentRegistry::instance().add<Localization>("Localization");
    ComponentRegistry::instance().add<LocalizedText>("LocalizedText");
}

Localization* Localization::of(const World& world) { return world.findComponent<Localization>(); }

namespace {

const LanguageInfo* storedLanguage(const SettingsStore& store)
{
    const int stored = store.read(Localization::languageKey);
    const auto languages = knownLanguages();
    // Stored numbers count from 1, so 2 gives index 1, Turkish. Zero, negatives and numbers past
    // the table all give null; awake reads the number itself to tell an unset choice from an
    // unknown one.
    if (stored < 1 || stored > static_cast<int>(languages.size())) return nullptr;
    return &languages[static_cast<std::size_t>(stored - 1)];
}

const LanguageInfo* systemLanguage()
{
    for (const std::string& locale : preferredLocales())
        if (const LanguageInfo* language = languageOfLocale(locale)) return language;
    return nullptr;
}

int storedIndexOf(const LanguageInfo& language)
{
    const auto languages = knownLanguages();
    // The subtraction needs a reference into the knownLanguages() array, such as findLanguage
    // gives; a copy of the entry would yield a meaningless number.
    return static_cast<int>(&language - languages.data()) + 1;
}

} // namespace

std::vector<std::string> preferredLocales()
{
    // As gettext reads them: the messages locale is the first of LC_ALL, LC_MESSAGES and
    // LANG that is set; under "C" or "POSIX" there is no preference and LANGUAGE is ignored.
    std::string messages;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) {
            messages = value;
            break;
        }
    if (messages.empty() || messages == "C" || messages.starts_with("C.") || messages == "POSIX") return {};
    std::vector<std::string> locales;
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            // Empty items are skipped: LANGUAGE "de::fr" with LANG "tr_TR.UTF-8" gives de, fr,
            // tr_TR.UTF-8.
            if (colon != 0) locales.emplace_back(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    locales.push_back(std::move(messages));
    return locales;
}

void Localization::awake()
{
    const int stored = world().store().read(languageKey);
    if (const LanguageInfo* language = storedLanguage(world().store())) {
        language_ = language->name;
        return;
    }
    if (stored != 0) world().log().warning("Localization: stored language " + std::to_string(stored) + " is unknown; choosing again");
    // The system's language is not written to the store, so the next start without a known stored
    // choice consults the locales again.
    if (const LanguageInfo* language = systemLanguage()) language_ = language->name;
}

void Localization::setCurrentLanguage(std::string language)
{
    // Must be set before the labels refresh, since they read it back through Localization::of.
    language_ = std::move(language);
    // A name outside the seven is in force for this run only.
    if (const LanguageInfo* known = findLanguage(language_)) world().store().write(languageKey, storedIndexOf(*known));
    world().forEachObject([](GameObject& object) {
        for (LocalizedText* text : object.getComponents<LocalizedText>()) text->refresh();
    });
}

std::string Localization::translate(std::string_view translationName) const
{
    return TranslationLibrary::instance().translate(translationName, language_);
}

void LocalizedText::describe(ClassBuilder<LocalizedText>& c)
{
    c.field("translationName", &LocalizedText::translationName)
        .operation("SetTranslationName", &LocalizedText::SetTranslationName)
        .startOrder(startsFirst);
}

void LocalizedText::allowShrinking(Text& label)
{
    // A font size of 40 gives a minimum of 28; a minimum above zero is kept.
    if (label.minFontSize <= 0.0f) label.minFontSize = label.fontSize * smallestShare;
}

void LocalizedText::awake()
{
    if (Text* label = gameObject().getComponent<Text>()) {
        authoredText_ = label->text;
        allowShrinking(*label);
    }
}

void LocalizedText::start() { refresh(); }

void LocalizedText::SetTranslationName(std::string name)
{
    translationName = std::move(name);
    refresh();
}

const std::string& LocalizedText::nameInUse() const { return translationName.empty() ? authoredText_ : translationName; }

void LocalizedText::refresh()
{
    Text* label = gameObject().getComponent<Text>();
    if (!label) {
        reportSceneFault(*this, "no Text on its object to show \"" + nameInUse() + "\"");
        return;
    }
    // With neither a name nor an authored text there is nothing to look up, and the label keeps
    // what it shows.
    if (nameInUse().empty()) return;
    const Localization* localization = Localization::of(world());
    // A world without a Localization component still gets its labels translated, into English.
    label->setText(localization ? localization->translate(nameInUse())
                                : TranslationLibrary::instance().translate(nameInUse(), Localization::defaultLanguage));
}

} // namespace cd
