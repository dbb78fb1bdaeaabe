/*
 * Maps weapon kinds to their names through a switch, and names back to kinds by trying that same
 * switch on the kinds in allWeaponKinds, so the spellings live in one place.
 */
#include "core/WeaponKind.h"

namespace cd {

std::string_view weaponKindName(WeaponKind kind)
{
    switch (kind) {
    case WeaponKind::Axe: return "Axe";
    case WeaponKind::Hammer: return "Hammer";
    case WeaponKind::Sword: return "Sword";
    case WeaponKind::FrostAxe: return "FrostAxe";
    case WeaponKind::FireAxe: return "FireAxe";
    case WeaponKind::Shield: return "Shield";
    case WeaponKind::MeleeWeapon: return "MeleeWeapon";
    }
    // Reached only by a value outside the listed enumerators.
    return "";
}

std::optional<WeaponKind> weaponKindNamed(std::string_view name)
{
    for (WeaponKind kind : allWeaponKinds)
        if (weaponKindName(kind) == name) return kind;
    return std::nullopt;
}

} // namespace cd
