#pragma once

namespace cd::test {

// The level manager's object of a level in play, for scene files: one enemy standing and
// one axe left, so that no end-of-level decision holds the level by itself.
inline const char* const levelInPlayObjects = R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "PlayerWeapons", "axe": 1}]},
    {"name": "Enemy", "tag": "Enemy"})";

} // namespace cd::test
