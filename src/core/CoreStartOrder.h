#pragma once

namespace cd {

// The level's four core components start in this order, each reading what the one
// before set up: the ranks, then the level manager (weapon total with the extra axes),
// then the inventory (adds the same extra axes to its axes, makes the first selection),
// then the player (puts that selection in the hand). Everything else starts after them.
enum CoreStartOrder : int {
    RanksStartFirst = -40,
    LevelManagerStartsSecond = -30,
    InventoryStartsThird = -20,
    PlayerStartsFourth = -10,
};

} // namespace cd
