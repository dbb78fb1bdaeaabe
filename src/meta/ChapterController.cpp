/*
 * Fills the chapter overview from stored progress: star sums, completed-level counts, check marks,
 * locks and a one-time completion screen. Four thin methods each bundle one chapter's fields into
 * a Chapter and hand it to the shared calculate, which counts stars, then levels, then lifts the
 * lock. They all work from one total of completed levels and one pair of localized words, so start
 * has to load both before the first chapter is calculated. Apart from the flag that marks a
 * celebration as shown, nothing is written to the store.
 */
#include "meta/ChapterController.h"

#include "meta/StoredValues.h"
#include "platform/engine/SceneLookup.h"
#include "meta/LevelProgress.h"
#include "platform/engine/World.h"
#include "platform/packages/Localization.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace cd {

namespace {

// One language's words for the labels and the completion title. The language must match the
// localization package's current language exactly, including case.
struct ChapterWords {
    const char* language;
    const char* completed;
    const char* chapter;
};

// Looked up in this order; the first exact match wins.
constexpr ChapterWords chapterWords[] = {
    {"English", "Completed", "Chapter"},        {"Turkish", "Tamamlandı", "Bölüm"},
    {"German", "Abgeschlossen", "Kapitel"},     {"Italian", "Completato", "Capitolo"},
    {"Spanish", "Terminado", "Capítulo"},       {"French", "Complété", "Chapitre"},
    {"Portuguese", "Concluído", "Capítulo"},
};

} // namespace

void ChapterController::describe(ClassBuilder<ChapterController>& c)
{
    c.field("totalChapter01Stars", &ChapterController::totalChapter01Stars)
        .field("chapter01Levels", &ChapterController::chapter01Levels)
        .field("chapter01Stars", &ChapterController::chapter01Stars)
        .field("checkMark01", &ChapterController::checkMark01)
        .field("totalChapter02Stars", &ChapterController::totalChapter02Stars)
        .field("chapter02Levels", &ChapterController::chapter02Levels)
        .field("chapter02Stars", &ChapterController::chapter02Stars)
        .field("checkMark02", &ChapterController::checkMark02)
        .field("totalChapter03Stars", &ChapterController::totalChapter03Stars)
        .field("chapter03Levels", &ChapterController::chapter03Levels)
        .field("chapter03Stars", &ChapterController::chapter03Stars)
        .field("checkMark03", &ChapterController::checkMark03)
        .field("totalChapter04Stars", &ChapterController::totalChapter04Stars)
        .field("chapter04Levels", &ChapterController::chapter04Levels)
        .field("chapter04Stars", &ChapterController::chapter04Stars)
        .field("checkMark04", &ChapterController::checkMark04)
        .field("totalCompletedLevels", &ChapterController::totalCompletedLevels)
        .field("localizedCompletedText", &ChapterController::localizedCompletedText)
        .field("chapterCompletedScreen", &ChapterController::chapterCompletedScreen)
        .field("chapterTitle", &ChapterController::chapterTitle)
        .field("chapter01icon", &ChapterController::chapter01icon)
        .field("chapter02icon", &ChapterController::chapter02icon)
        .field("chapter03icon", &ChapterController::chapter03icon)
        .field("chapter04icon", &ChapterController::chapter04icon)
        .field("chapterText", &ChapterController::chapterText)
        .field("chapter02unlock", &ChapterController::chapter02unlock)
        .field("chapter03unlock", &ChapterController::chapter03unlock)
        .field("chapter04unlock", &ChapterController::chapter04unlock);
}

void ChapterController::start()
{
    // The total comes first because every chapter's level label, check mark and lock is derived
    // from it.
    totalCompletedLevels = storedCompletedLevels(world());
    LocalizedCompletedText();
    CalculateChapter01();
    CalculateChapter02();
    CalculateChapter03();
    CalculateChapter04();
}

void ChapterController::LocalizedCompletedText()
{
    const Localization* localization = Localization::of(world());
    if (!localization) {
        reportMissingPackage(*this, "Localization");
        return;
    }
    const std::string& language = localization->currentLanguage();
    const auto words = std::find_if(std::begin(chapterWords), std::end(chapterWords),
                                    [&](const ChapterWords& w) { return language == w.language; });
    // For a language outside the table both words keep the values the fields already had, as they
    // do when the package is missing.
    if (words == std::end(chapterWords)) return;
    localizedCompletedText = words->completed;
    chapterText = words->chapter;
}

void ChapterController::CalculateChapter01()
{
    // The Chapter refers to this component's own fields, so the shared code writes its results
    // straight into them. The null stands for the lock: the first chapter has none. The id "01"
    // builds store keys and the field names used in reports, while the plain number drives the
    // arithmetic.
    calculate({1, totalChapter01Stars, chapter01Levels, chapter01Stars, checkMark01, chapter01icon, nullptr, "01"});
}

void ChapterController::CalculateChapter02()
{
    calculate({2, totalChapter02Stars, chapter02Levels, chapter02Stars, checkMark02, chapter02icon, &chapter02unlock, "02"});
}

void ChapterController::CalculateChapter03()
{
    calculate({3, totalChapter03Stars, chapter03Levels, chapter03Stars, checkMark03, chapter03icon, &chapter03unlock, "03"});
}

void ChapterController::CalculateChapter04()
{
    calculate({4, totalChapter04Stars, chapter04Levels, chapter04Stars, checkMark04, chapter04icon, &chapter04unlock, "04"});
}

void ChapterController::calculate(const Chapter& chapter)
{
    countStars(chapter);
    countLevels(chapter);
    const int levelsBefore = levelsPerChapter * (chapter.number - 1);
    // Testing the lock pointer first keeps the first chapter from dereferencing null. A chapter
    // opens once all levels before it are completed: with 25 levels per chapter, the second opens
    // at a total of 25 and the third at 50. The lock object is only ever hidden here, so the scene
    // has to start with it shown.
    if (chapter.lock && totalCompletedLevels >= levelsBefore && requireField(*this, *chapter.lock, "chapter" + chapter.id + "unlock"))
        (*chapter.lock)->setActive(false);
}

void ChapterController::countStars(const Chapter& chapter)
{
    // Level numbers run on across chapters. With 25 levels per chapter, chapter 2 ends at 50 and
    // starts at 50 - 25 + 1 = 26.
    const int last = levelsPerChapter * chapter.number;
    // The first chapter's sum has always run from "Level0", which is never written.
    const int first = chapter.number == 1 ? 0 : last - levelsPerChapter + 1;
    // Stored values are added as they are; a wide sum keeps damaged ones from overflowing.
    std::int64_t sum = 0;
    for (int level = first; level <= last; ++level) sum += world().store().read(levelStarsKey(level));
    // Clamping before the cast keeps a sum outside the int range at the nearest limit instead of
    // changing its value in the conversion.
    chapter.starSum = int(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    setLabel(chapter.starsLabel, "chapter" + chapter.id + "Stars", std::to_string(sum) + "/75");
}

// Splits the overall total into this chapter's share, which assumes that levels are completed in
// order. With 25 levels per chapter and a total of 37, chapter 1 shows 25/25, chapter 2 shows 37 -
// 25 = 12/25 and chapter 3 shows 0/25.
void ChapterController::countLevels(const Chapter& chapter)
{
    const int levelsBefore = levelsPerChapter * (chapter.number - 1);
    const int last = levelsBefore + levelsPerChapter;
    const int c = totalCompletedLevels;
    // Both boundaries are inclusive: a total of exactly 25 completes chapter 1 and still counts as
    // 0 for chapter 2. The middle branch therefore handles only 1 to 24 levels.
    if (c >= last) {
        setLabel(chapter.levelsLabel, "chapter" + chapter.id + "Levels", "25/25 " + localizedCompletedText);
        if (requireField(*this, chapter.checkMark, "checkMark" + chapter.id)) chapter.checkMark->setActive(true);
        celebrateOnce(chapter);
    } else if (c <= levelsBefore) {
        setLabel(chapter.levelsLabel, "chapter" + chapter.id + "Levels", "0/25 " + localizedCompletedText);
    } else {
        setLabel(chapter.levelsLabel, "chapter" + chapter.id + "Levels", std::to_string(c - levelsBefore) + "/25 " + localizedCompletedText);
    }
}

// Shows the completion screen the first time a chapter is found complete. The stored flag, such as
// "Chapter02Completed", makes later visits return early, so the icon and screen are left untouched
// then.
void ChapterController::celebrateOnce(const Chapter& chapter)
{
    SettingsStore& store = world().store();
    const std::string shownKey = "Chapter" + chapter.id + "Completed";
    if (store.read(shownKey) != 0) return;
    if (requireField(*this, chapter.icon, "chapter" + chapter.id + "icon")) chapter.icon->setActive(true);
    setLabel(chapterTitle, "chapterTitle", chapterText + " " + std::to_string(chapter.number));
    if (requireField(*this, chapterCompletedScreen, "chapterCompletedScreen")) chapterCompletedScreen->setActive(true);
    // Written even if the icon, title or screen was unset and only reported, so the celebration is
    // not tried again on the next visit.
    store.write(shownKey, 1);
}

// Takes the text by value so that a freshly built string can be moved into the label. An empty
// label field is reported under the given name and the rest of the calculation goes on.
void ChapterController::setLabel(Ref<Text>& label, const std::string& field, std::string text)
{
    if (requireField(*this, label, field)) label->setText(std::move(text));
}

} // namespace cd
