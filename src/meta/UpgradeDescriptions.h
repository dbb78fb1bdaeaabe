#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cd {

// The five abilities of the upgrade shop, in the shop's order.
enum class UpgradeAbility { ExtraAxes, HammerRadius, FrostAxeRadius, AimHelper, MaximumEnergy };

// The description of an ability at a rank in a language, from the shop's own literals:
// the rank-0 sentence, or the prefix, the ability's number (the rank, or rank x 10) and
// the suffix. Nothing for a language outside the seven, compared exactly.
std::optional<std::string> upgradeDescription(UpgradeAbility ability, int rank, std::string_view language);

} // namespace cd
