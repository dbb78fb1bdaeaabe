#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"

#include <array>
#include <string>

namespace cd {

// The language screen: eight buttons set the interface language through the
// localization package, and a marker shows the chosen one. "Brasil" sets "Portuguese",
// so after a restart the screen marks Portuguese.
class LanguageController : public Component {
public:
    Ref<GameObject> EnglishSelected;
    Ref<GameObject> TurkishSelected;
    Ref<GameObject> FrenchSelected;
    Ref<GameObject> GermanSelected;
    Ref<GameObject> ItalianSelected;
    Ref<GameObject> SpanishSelected;
    Ref<GameObject> PortugueseSelected;
    Ref<GameObject> BrasilSelected;

    void SetLanguage(std::string language);

    static void describe(ClassBuilder<LanguageController>& c);

protected:
    void start() override;

private:
    // The eight markers in the order of the button arguments.
    std::array<Ref<GameObject>*, 8> markers();
};

} // namespace cd
