#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

// One interface language: the name the game compares ("German") and its ISO 639-1 code,
// which names its translation file and matches the system's locale ("de_AT.UTF-8").
struct LanguageInfo {
    const char* name;
    const char* code;
};

// The seven languages with translation tables, English first (the fallback).
std::span<const LanguageInfo> knownLanguages();
const LanguageInfo* findLanguage(std::string_view name);

// The language of a POSIX locale name ("tr_TR.UTF-8", "pt_BR", "fr"), or nothing when
// it is none of the seven ("C", "POSIX", "ja_JP").
const LanguageInfo* languageOfLocale(std::string_view locale);

// The entries of a gettext PO file: msgid to msgstr, with the header entry and empty
// translations left out. An error names the file and the line.
struct PoEntries {
    std::map<std::string, std::string, std::less<>> entries;
    std::string error;
};
PoEntries parsePo(std::string_view text, std::string_view file);

// The translation tables of the content folder: translations/CODE.po for each known
// language. Interface texts are looked up by their translation name.
class TranslationLibrary {
public:
    static TranslationLibrary& instance();

    // Reads every table that exists under contentRoot/translations (a missing file is an
    // empty table). The first broken file, or nothing.
    std::optional<std::string> loadFrom(const std::filesystem::path& contentRoot);
    void clear();

    // The text of `name` in `language`: its translation there, else the English one, else
    // the name itself.
    std::string translate(std::string_view name, std::string_view language) const;
    bool hasTranslation(std::string_view name, std::string_view language) const;
    // Every translation name of the English table, sorted.
    std::vector<std::string> englishNames() const;

    std::filesystem::path fileOf(const LanguageInfo& language) const;

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table* tableOf(std::string_view language) const;

    std::filesystem::path folder_;
    std::map<std::string, Table, std::less<>> tables_; // by language name
};

} // namespace cd
