/*
 * Walks a tree of objects and tests each one that has both a LocalizedText and a Text component in
 * the known languages: whether its translation name has a text, and whether that text, laid out
 * with the shared font library, fits the object's rectangle. Findings are appended to the caller's
 * list. The two sets of reported pairs last from one check call to the next, so duplicates across
 * files are dropped only while the same instance is used.
 */
#include "app/TranslationCheck.h"

#include "platform/engine/GameObject.h"
#include "platform/packages/Localization.h"
#include "platform/packages/Translations.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextFit.h"
#include "platform/ui/UiSystem.h"

namespace cd {

namespace {

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Parents are visited before their children, and the path grows by name: a child Title of Canvas
// becomes Canvas/Title. Siblings with equal names therefore share one path.
void walk(const GameObject& object, const std::string& path, const std::function<void(const GameObject&, const std::string&)>& visit)
{
    visit(object, path);
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const GameObject& child = object.child(i);
        walk(child, path + "/" + child.name(), visit);
    }
}

} // namespace

void TranslationCheck::check(const GameObject& root, const std::string& file, std::vector<std::string>& problems)
{
    walk(root, root.name(), [&](const GameObject& object, const std::string& path) { checkLabel(object, path, file, problems); });
}

void TranslationCheck::checkLabel(const GameObject& object, const std::string& path, const std::string& file,
                                  std::vector<std::string>& problems)
{
    const LocalizedText* localized = object.getComponent<LocalizedText>();
    const Text* authored = object.getComponent<Text>();
    if (!localized || !authored) return;
    // A copy is needed because the object is const; a Text field that affects layout counts in the
    // measurement only if it is copied here.
    Text shrinking; // the label as LocalizedText sets it up in a world
    shrinking.text = authored->text;
    shrinking.fontSize = authored->fontSize;
    shrinking.minFontSize = authored->minFontSize;
    shrinking.bold = authored->bold;
    shrinking.wrap = authored->wrap;
    shrinking.richText = authored->richText;
    shrinking.alignment = authored->alignment;
    LocalizedText::allowShrinking(shrinking);
    const Text* label = &shrinking;
    // Not yet in a world, so the authored text has not been taken: read it here.
    const std::string& name = localized->translationName.empty() ? label->text : localized->translationName;
    if (name.empty()) return;
    const TranslationLibrary& tables = TranslationLibrary::instance();
    const CanvasRect box = UiSystem::rectOnCanvas(object, UiSystem::layoutFor(ScreenShape{}));
    const std::string where = file + ": " + inQuotes(path);
    for (const LanguageInfo& language : knownLanguages()) {
        // The insert runs only when a text is missing, and its second member is true only for a
        // new pair, so labels sharing a name give one line per language, naming the first label
        // met.
        if (!tables.hasTranslation(name, language.name) && reportedMissing_.insert({name, language.name}).second)
            problems.push_back(where + ": no " + language.name + " text for " + inQuotes(name) + " in " + tables.fileOf(language).string());
        const std::string shown = tables.translate(name, language.name);
        const float size = fittedFontSize(FontLibrary::shared(), *label, shown, box);
        const TextExtent extent = measureText(FontLibrary::shared(), *label, shown, box, size);
        // Widths and heights are rounded in the message, 119.6 to 120, while the font size is cut
        // to a whole number.
        if (!extent.fitsIn(box, size) && reportedOverflow_.insert({path, language.name}).second)
            problems.push_back(where + ": the " + language.name + " text " + inQuotes(shown) + " needs " + std::to_string(int(extent.width + 0.5f)) +
                               " x " + std::to_string(int(extent.height + 0.5f)) + " but the label is " + std::to_string(int(box.width + 0.5f)) +
                               " x " + std::to_string(int(box.height + 0.5f)) + " at font size " + std::to_string(int(size)));
    }
}

} // namespace cd
