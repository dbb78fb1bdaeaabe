#pragma once

#include "core/WeaponKind.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "platform/scene/Template.h"

#include <optional>
#include <string>

namespace cd {

class PlayerController;
class PlayerUpgrades;
class Text;

// The weapon inventory on "GameManager": the level's stock of the seven kinds, the
// weapon bar (button, count label, selected and disabled marker per kind), the template
// each throw creates, and the selected kind in WeaponOnUse.
class PlayerWeapons : public Component {
public:
    int axe = 0, hammer = 0, sword = 0, frostAxe = 0, fireAxe = 0, shield = 0, meleeWeapon = 0;
    Ref<GameObject> axeButton, hammerButton, swordButton, frostAxeButton, fireAxeButton, shieldButton, meleeWeaponButton;
    Ref<Text> axeText, hammerText, swordText, frostAxeText, fireAxeText, shieldText, meleeWeaponText;
    TemplateRef _axe, _hammer, _sword, _frostAxe, _fireAxe, _shield, _meleeWeapon;
    Ref<GameObject> axeSelected, hammerSelected, swordSelected, frostAxeSelected, fireAxeSelected, shieldSelected,
        meleeWeaponSelected;
    Ref<GameObject> axeDisabled, hammerDisabled, swordDisabled, frostAxeDisabled, fireAxeDisabled, shieldDisabled,
        meleeWeaponDisabled;
    Ref<PlayerController> playerController;
    Ref<PlayerUpgrades> playerUpgrades;
    std::string WeaponOnUse;

    void SelectAxe();
    void SelectHammer();
    void SelectSword();
    void SelectFrostAxe();
    void SelectFireAxe();
    void SelectShield();
    void SelectMeleeWeapon();
    void UpdateWeaponTexts();
    void AutoSelectNewWeapon();
    void HighlightSelectedWeapon();

    // The stock of a kind (the player controller lowers it, a rewarded grant raises it).
    int& count(WeaponKind kind);
    // What a throw of the kind creates; empty when the scene gives none.
    const TemplateRef& weaponTemplate(WeaponKind kind) const;
    // The selected kind; none while WeaponOnUse is empty or not one of the seven.
    std::optional<WeaponKind> selectedKind() const { return weaponKindNamed(WeaponOnUse); }

    static void describe(ClassBuilder<PlayerWeapons>& c);

protected:
    void awake() override;
    void start() override;

private:
    struct Slots;
    static const Slots& slots(WeaponKind kind);
    void select(WeaponKind kind);
    void showButtonsOfStockedKinds();
    void makeFirstSelection();
};

} // namespace cd
