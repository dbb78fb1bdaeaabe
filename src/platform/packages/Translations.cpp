/*
 * Loads gettext PO files into one table per language and answers lookups from them. loadFrom reads
 * each existing file whole and passes it to parsePo, which feeds a PoReader line by line; the
 * finished entries are stored under the language's name. Lookups then try the asked language,
 * English and finally the name itself, so a text is returned even when no table is loaded. One
 * broken file empties the whole library.
 */
#include "platform/packages/Translations.h"

#include <array>
#include <fstream>
#include <sstream>

namespace cd {

namespace {

// The order is part of the stored settings: Localization saves a place in this array plus one, so
// moving or inserting an entry changes what saved numbers mean. The first entry is also the
// fallback for translate.
constexpr std::array<LanguageInfo, 7> languages{{{"English", "en"},
                                                 {"Turkish", "tr"},
                                                 {"French", "fr"},
                                                 {"German", "de"},
                                                 {"Italian", "it"},
                                                 {"Spanish", "es"},
                                                 {"Portuguese", "pt"}}};

// Dropping the carriage return lets files with Windows line ends parse like the others. The result
// is a view into the caller's text.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A quoted PO string with C escapes; nothing when it is not one.
std::optional<std::string> unquote(std::string_view s)
{
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    s = s.substr(1, s.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // The outer quotes are already gone, so a bare quote here means the string ended early and
        // something follows it.
        if (s[i] == '"') return std::nullopt;
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        // A backslash as the last character means the closing quote was really an escaped one, as
        // in "abc\", so the string is unterminated.
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// Reads a PO file entry by entry: a keyword line opens a string, bare quoted lines
// continue it.
class PoReader {
public:
    PoReader(std::string_view file, PoEntries& out) : file_(file), out_(out) {}

    bool line(std::string_view raw, int number)
    {
        const std::string_view text = trim(raw);
        // Blank lines and comments leave the open entry alone; an entry ends at the next msgid or
        // at the end of the file, not at a gap.
        if (text.empty() || text.front() == '#') return true;
        if (text.front() == '"') return continueString(text, number);
        const std::size_t space = text.find(' ');
        const std::string_view keyword = text.substr(0, space);
        // The keyword ends at the first space. A keyword standing alone leaves an empty rest,
        // which continueString rejects as not quoted.
        const std::string_view rest = space == std::string_view::npos ? std::string_view() : trim(text.substr(space));
        if (keyword == "msgctxt") return fail(number, "message contexts are not used; give the entry its own msgid");
        if (keyword == "msgid_plural" || keyword.starts_with("msgstr[")) return fail(number, "plural forms are not used");
        if (keyword == "msgid") {
            // Has to come before the new id is opened, because it clears both strings and
            // current_.
            finishEntry();
            current_ = &id_;
            hasId_ = true;
        } else if (keyword == "msgstr") {
            if (!hasId_) return fail(number, "msgstr without a msgid before it");
            current_ = &str_;
        } else {
            return fail(number, "unknown keyword \"" + std::string(keyword) + "\"");
        }
        // Only a keyword line empties its string. Thus msgid "" followed by "Hello " and "world"
        // builds the id "Hello world", while a second msgstr replaces the first.
        current_->clear();
        return continueString(rest, number);
    }

    void finishEntry()
    {
        // An empty id is the PO header and an empty translation is untranslated, so leaving both
        // out lets lookups fall through to English. A repeated id overwrites the earlier entry.
        if (hasId_ && !id_.empty() && !str_.empty()) out_.entries[id_] = str_;
        hasId_ = false;
        id_.clear();
        str_.clear();
        current_ = nullptr;
    }

private:
    bool continueString(std::string_view text, int number)
    {
        // Reached by a quoted line before the first msgid, when no string is open to take it.
        if (!current_) return fail(number, "a string outside an entry");
        const std::optional<std::string> s = unquote(text);
        if (!s) return fail(number, "not a quoted string");
        *current_ += *s;
        return true;
    }
    bool fail(int number, const std::string& why)
    {
        out_.error = std::string(file_) + ":" + std::to_string(number) + ": " + why;
        return false;
    }

    std::string_view file_;
    PoEntries& out_;
    std::string id_, str_;
    std::string* current_ = nullptr;
    bool hasId_ = false;
};

} // namespace

// The span views a constant array that lives as long as the program, so pointers to its entries
// may be kept.
std::span<const LanguageInfo> knownLanguages() { return languages; }

const LanguageInfo* findLanguage(std::string_view name)
{
    for (const LanguageInfo& l : languages)
        if (name == l.name) return &l;
    return nullptr;
}

const LanguageInfo* languageOfLocale(std::string_view locale)
{
    // Cuts at the first separator: "pt_BR" becomes "pt", and "fr" has none and stays whole. The
    // comparison is case-sensitive.
    const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
    for (const LanguageInfo& l : languages)
        if (code == l.code) return &l;
    return nullptr;
}

PoEntries parsePo(std::string_view text, std::string_view file)
{
    PoEntries out;
    PoReader reader(file, out);
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!reader.line(raw, ++number)) {
            // Entries read before the bad line are dropped, so an error never comes with a partial
            // table.
            out.entries.clear();
            return out;
        }
    }
    // No further msgid follows the last entry, so it would be lost without this call.
    reader.finishEntry();
    return out;
}

TranslationLibrary& TranslationLibrary::instance()
{
    static TranslationLibrary library;
    return library;
}

std::filesystem::path TranslationLibrary::fileOf(const LanguageInfo& language) const
{
    return folder_ / (std::string(language.code) + ".po");
}

std::optional<std::string> TranslationLibrary::loadFrom(const std::filesystem::path& contentRoot)
{
    clear();
    // fileOf builds its paths from this folder, so it must be set before the loop.
    folder_ = contentRoot / "translations";
    for (const LanguageInfo& language : languages) {
        const std::filesystem::path file = fileOf(language);
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        PoEntries read = parsePo(text.str(), file.string());
        if (!read.error.empty()) {
            // Tables of languages read earlier in the loop go too; after an error translate
            // returns the bare names.
            clear();
            return read.error;
        }
        tables_[language.name] = std::move(read.entries);
    }
    return std::nullopt;
}

void TranslationLibrary::clear() { tables_.clear(); }

const TranslationLibrary::Table* TranslationLibrary::tableOf(std::string_view language) const
{
    auto it = tables_.find(language);
    return it == tables_.end() ? nullptr : &it->second;
}

bool TranslationLibrary::hasTranslation(std::string_view name, std::string_view language) const
{
    const Table* table = tableOf(language);
    return table && table->find(name) != table->end();
}

std::string TranslationLibrary::translate(std::string_view name, std::string_view language) const
{
    // For English both passes search the same table, which changes nothing in the result.
    for (std::string_view tried : {language, std::string_view(languages[0].name)}) {
        if (const Table* table = tableOf(tried))
            if (auto it = table->find(name); it != table->end()) return it->second;
    }
    return std::string(name);
}

std::vector<std::string> TranslationLibrary::englishNames() const
{
    std::vector<std::string> names;
    // The map keeps its keys ordered, which gives the sorted result; without an English table the
    // list is empty.
    if (const Table* english = tableOf(languages[0].name))
        for (const auto& [name, text] : *english) names.push_back(name);
    return names;
}

} // namespace cd
