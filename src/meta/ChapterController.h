#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class Text;

// The chapter overview: for each of the four chapters of 25 levels, the levels won and
// the stars earned, a check mark once finished, the lock lifted once the chapter before
// is finished, and the chapter-completed screen the first time a finished chapter is
// seen. Everything follows from saved progress when the overview opens.
class ChapterController : public Component {
public:
    int totalChapter01Stars = 0;
    Ref<Text> chapter01Levels;
    Ref<Text> chapter01Stars;
    Ref<GameObject> checkMark01;
    int totalChapter02Stars = 0;
    Ref<Text> chapter02Levels;
    Ref<Text> chapter02Stars;
    Ref<GameObject> checkMark02;
    int totalChapter03Stars = 0;
    Ref<Text> chapter03Levels;
    Ref<Text> chapter03Stars;
    Ref<GameObject> checkMark03;
    int totalChapter04Stars = 0;
    Ref<Text> chapter04Levels;
    Ref<Text> chapter04Stars;
    Ref<GameObject> checkMark04;
    int totalCompletedLevels = 0;
    std::string localizedCompletedText; // the word for finished; authored value outside the known languages
    Ref<GameObject> chapterCompletedScreen;
    Ref<Text> chapterTitle;
    Ref<GameObject> chapter01icon;
    Ref<GameObject> chapter02icon;
    Ref<GameObject> chapter03icon;
    Ref<GameObject> chapter04icon;
    std::string chapterText; // the word for chapter; authored value outside the known languages
    Ref<GameObject> chapter02unlock;
    Ref<GameObject> chapter03unlock;
    Ref<GameObject> chapter04unlock;

    static constexpr int levelsPerChapter = 25;

    static void describe(ClassBuilder<ChapterController>& c);

protected:
    void start() override;

private:
    struct Chapter {
        int number;
        int& starSum;
        Ref<Text>& levelsLabel;
        Ref<Text>& starsLabel;
        Ref<GameObject>& checkMark;
        Ref<GameObject>& icon;
        Ref<GameObject>* lock; // none for the first chapter
        std::string id;        // "01" to "04", as in the field names and the once-only key
    };

    void LocalizedCompletedText();
    void CalculateChapter01();
    void CalculateChapter02();
    void CalculateChapter03();
    void CalculateChapter04();

    void calculate(const Chapter& chapter);
    void countStars(const Chapter& chapter);
    void countLevels(const Chapter& chapter);
    void celebrateOnce(const Chapter& chapter);
    void setLabel(Ref<Text>& label, const std::string& field, std::string text);
};

} // namespace cd
