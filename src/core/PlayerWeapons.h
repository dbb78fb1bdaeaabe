#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/scene/ClassInfo.h"
#include "platform/scene/Template.h"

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

    static void describe(ClassBuilder<PlayerWeapons>& c);

protected:
    void awake() override;
    void start() override;
};

} // namespace cd
