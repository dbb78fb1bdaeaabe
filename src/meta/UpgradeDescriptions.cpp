/*
 * Builds the sentence the upgrade shop shows for an ability at a rank. upgradeDescription picks
 * the ability's block of the table, searches it for the language, and returns either the fixed
 * rank-0 sentence or a prefix, a number and a suffix joined together. shownNumber turns the rank
 * into that number. The table is constant and nothing else is kept, so the result depends on the
 * arguments alone.
 */
#include "meta/UpgradeDescriptions.h"

#include <array>

namespace cd {

namespace {

// One language's wording for one ability. The pointers refer to string literals, which live as
// long as the program, so rows can be read at any time without copying.
struct DescriptionWords {
    const char* language;
    // A whole sentence, used as it stands with no number inserted.
    const char* rankZero;
    // Opens the bold and colour tags that suffix closes, so the two must be edited as a pair or
    // the markup is left unbalanced.
    const char* prefix;
    const char* suffix;
};

using AbilityWords = std::array<DescriptionWords, 7>;

// Per ability, the languages in the order they are compared. The literals are the
// shop's own, rich-text tags and spacing included.
const std::array<AbilityWords, 5> descriptions{{
    {{
        {"English", "Start the level with an additional Axe!", "Start the level with <b><color=#00E1CC>", "</color></b> additional Axes!"},
        {"Turkish", "Bölüme fazladan balta ile başla!", "Bölüme fazladan <b><color=#00E1CC>", "</color></b> adet balta ile başla!"},
        {"German", "Starte das Level mit einer zusätzlichen Axt!", "Beginne das Level mit <b><color=#00E1CC>", " </color></b> zusätzlichen achsen!"},
        {"Italian", "Inizia il livello con un'ascia aggiuntiva!", "Inizia il livello con <b><color=#00E1CC>", " </color></b> asce aggiuntive!"},
        {"Spanish", "Comienza el nivel con un hacha adicional!", "¡Comienza el nivel con <b><color=#00E1CC>", " </color></b> ejes adicionales!"},
        {"French", "Commencez le niveau avec une hache supplémentaire!", "Commencez le niveau avec <b><color=#00E1CC>", " </color></b> axes supplémentaires!"},
        {"Portuguese", "Commencez le niveau avec une hache supplémentaire!", "Comece o nível com <b><color=#00E1CC>", " </color></b> eixos adicionais!"},
    }},
    {{
        {"English", "Increase the explosion radius of Hammer by 10%!", "Increases explosion radius of Hammer by <b><color=#00E1CC>", "%</color></b>."},
        {"Turkish", "Çekicin patlama alanını artırır!", "Çekicin patlama alanı <b><color=#00E1CC> %", "</color></b> arttı."},
        {"German", "Erhöhen Sie den Explosionsradius von Hammer um 10%!", "Erhöht den Explosionsradius von Hammer um <b><color=#00E1CC> %", "%</color></b>."},
        {"Italian", "Aumenta il raggio dell'esplosione di Hammer di 10%!", "Aumenta il raggio di esplosione di Hammer di <b><color=#00E1CC> %", "%</color></b>."},
        {"Spanish", "Aumenta el radio de explosión de Hammer en 10%!", "Aumenta el radio de explosión de Hammer en <b><color=#00E1CC> %", "%</color></b>."},
        {"French", "Augmente le rayon d'explosion de Hammer de 10%!", "Augmente le rayon d'explosion du marteau de <b><color=#00E1CC> %", "%</color></b>."},
        {"Portuguese", "Aumente o raio de explosão do Martelo em 10%!", "Aumenta o raio de explosão do Martelo em <b><color=#00E1CC> %", "%</color></b>."},
    }},
    {{
        {"English", "Increase the freeze radius of Frozen Axe by 10%!", "Increases freeze radius of Frozen Axe by <b><color=#00E1CC>", "%</color></b>."},
        {"Turkish", "Buzlu çekicin dondurma alanını artırır!", "Buzlu çekicin dondurma alanı <b><color=#00E1CC> %", "</color></b> arttı."},
        {"German", "Erhöhen Sie den Gefrierradius von Frozen Axe um 10%!", "Erhöht den Gefrierradius der gefrorenen Axt um <b><color=#00E1CC>", "%</color></b>."},
        {"Italian", "Augmente le rayon de gel de frozen ax de 10%!", "Augmente le rayon de gel de frozen ax de <b><color=#00E1CC>", "%</color></b>."},
        {"Spanish", "Augmente le rayon de gel de frozen axe de 10%!", "Augmente le rayon de gel de frozen axe de <b><color=#00E1CC>", "%</color></b>."},
        {"French", "Augmente le rayon de gel de gelée hache de 10%!", "Augmente le rayon de gel de gelée hache de <b><color=#00E1CC>", "%</color></b>."},
        {"Portuguese", "Augmente le rayon de gel de frozen machado de 10%!", "Augmente le rayon de gel de frozen machado de <b><color=#00E1CC>", "%</color></b>."},
    }},
    {{
        {"English", "Increase your aim range!", "Increases your aim range by <b><color=#00E1CC>", "%</color></b>."},
        {"Turkish", "Nişangahın uzunluğunu artırır!", "Nişangahın uzunluğunu <b><color=#00E1CC>%", "</color></b> arttı."},
        {"German", "Erhöhen Sie Ihre Zielreichweite!", "Erhöht Ihre Zielreichweite um <b><color=#00E1CC>", "%</color></b>."},
        {"Italian", "Aumenta il tuo raggio di mira!", "Aumenta il raggio di mira di <b><color=#00E1CC>", "%</color></b>."},
        {"Spanish", "Aumente su rango de puntería!", "Aumenta tu alcance de puntería en <b><color=#00E1CC>", "%</color></b>."},
        {"French", "Augmentez votre portée de visée!", "Augmente votre portée de visée de <b><color=#00E1CC>", "%</color></b>."},
        {"Portuguese", "Aumente o alcance da sua mira!", "Aumenta o alcance da sua mira em <b><color=#00E1CC>", "%</color></b>."},
    }},
    {{
        {"English", "Increases your total energy!", "Your total energy is increased by <b><color=#00E1CC>", "</color></b>."},
        {"Turkish", "Toplam enerjini artırır!", "Toplam enerjin <b><color=#00E1CC>", "</color></b> arttı."},
        {"German", "Erhöht Ihre Gesamtenergie!", "Ihre Gesamtenergie wird um erhöht <b><color=#00E1CC>", "</color></b>."},
        {"Italian", "Aumenta la tua energia totale!", "La tua energia totale aumenta di <b><color=#00E1CC>", "</color></b>."},
        {"Spanish", "¡Aumenta tu energía total!", "Tu energía total aumenta en <b><color=#00E1CC>", "</color></b>."},
        {"French", "Augmente votre énergie totale!", "Votre énergie totale est augmentée de <b><color=#00E1CC>", "</color></b>."},
        {"Portuguese", "Aumenta sua energia total!", "Sua energia total é aumentada por <b><color=#00E1CC>", "</color></b>."},
    }},
}};

// The number a description shows: percentages for the radii and the aim line.
int shownNumber(UpgradeAbility ability, int rank)
{
    // Returns the bare number. Percent signs belong to the literals because their place varies:
    // English puts one after the number, Turkish before it.
    switch (ability) {
    case UpgradeAbility::HammerRadius:
    case UpgradeAbility::FrostAxeRadius:
    // Each rank counts for ten points, so rank 3 shows as 30.
    case UpgradeAbility::AimHelper: return rank * 10;
    // Extra axes and maximum energy show the rank itself, so rank 3 shows as 3. An ability added
    // to the enum lands here too unless it gets a case above.
    default: return rank;
    }
}

} // namespace

// Rank is not checked against the shop's limit; any rank other than 0 goes into the numbered
// sentence.
std::optional<std::string> upgradeDescription(UpgradeAbility ability, int rank, std::string_view language)
{
    // The enum value is the index, so the table's blocks must stay in the order of UpgradeAbility:
    // FrostAxeRadius is 2 and reads the third block. Reordering one without the other would give
    // abilities each other's texts.
    for (const DescriptionWords& words : descriptions[static_cast<std::size_t>(ability)]) {
        // Compares characters, not pointers, and case counts: "english" matches no row.
        if (language != words.language) continue;
        // Tested before the number is built, because the numbered sentence would otherwise
        // announce an increase of 0.
        if (rank == 0) return std::string(words.rankZero);
        // The std::string in the middle is what makes both plus signs join text, since prefix and
        // suffix are plain pointers. HammerRadius at rank 2 in English gives "Increases explosion
        // radius of Hammer by", the opening tags, 20, then the percent sign and closing tags.
        return words.prefix + std::to_string(shownNumber(ability, rank)) + words.suffix;
    }
    // An empty optional rather than an empty string, so the caller can tell an unlisted language
    // from a text and choose what to show.
    return std::nullopt;
}

} // namespace cd
