#pragma once

#include <string>

namespace cd::test {

// A registry with every sound name the game plays, at volumes the switches never set.
inline const char* const fullRegistry = R"([
    {"name": "MainTheme", "clip": "Main_theme", "volume": 0.8, "loop": true},
    {"name": "InGameMusic", "clip": "InGameMusic", "volume": 0.3, "loop": true},
    {"name": "Button", "clip": "Button", "volume": 0.7},
    {"name": "WeaponThrow01", "clip": "WeaponThrow01", "volume": 0.6, "pitch": 1.2},
    {"name": "WeaponThrow02", "clip": "WeaponThrow02", "volume": 0.6},
    {"name": "WeaponThrow03", "clip": "WeaponThrow03", "volume": 0.6},
    {"name": "EnemyHit02", "clip": "EnemyHit02", "volume": 0.6},
    {"name": "EnemyHit03", "clip": "EnemyHit03", "volume": 0.6},
    {"name": "Hammer", "clip": "Hammer", "volume": 0.9},
    {"name": "FrostAxe", "clip": "FrostAxe", "volume": 0.9},
    {"name": "FireAxe", "clip": "FireAxe", "volume": 0.9}])";

// The persistent "SoundManager" object of a scene file, with that registry.
inline std::string soundManagerObject(const std::string& registry = fullRegistry)
{
    return R"({"name": "SoundManager", "components": [{"type": "DontDestroy"}, {"type": "SoundManager", "sounds": )" + registry + "}]}";
}

} // namespace cd::test
