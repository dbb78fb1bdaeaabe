#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace cd {

// The seven weapon kinds, in the order the game lists them everywhere.
enum class WeaponKind { Axe, Hammer, Sword, FrostAxe, FireAxe, Shield, MeleeWeapon };

inline constexpr std::array<WeaponKind, 7> allWeaponKinds = {WeaponKind::Axe,    WeaponKind::Hammer,  WeaponKind::Sword,
                                                             WeaponKind::FrostAxe, WeaponKind::FireAxe, WeaponKind::Shield,
                                                             WeaponKind::MeleeWeapon};

// The kind's name as WeaponOnUse holds it ("Axe", "FrostAxe", ...).
std::string_view weaponKindName(WeaponKind kind);
// The kind of that exact (case-sensitive) name; none for anything else, "" included.
std::optional<WeaponKind> weaponKindNamed(std::string_view name);

} // namespace cd
