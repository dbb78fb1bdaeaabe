/*
 * Looks objects up in a world by name, path, tag and component type, and checks that inactive
 * objects stay out of the results. The fixture's constructor builds the tree drawn below anew for
 * each test, with repeated names and switched-off branches. Results are compared as path strings,
 * or by address where a path alone could fit two objects. The last test turns to the hierarchy
 * version and runs its table as one sequence, so its rows act on the world that earlier rows left
 * behind.
 */
#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace cd::enginetest {
namespace {

// Level
//   Door            tag Exit
//   Hidden (off)
//     Key           tag Exit
//   Room
//     Door          tag Exit
//     Lamp (off)    tag Exit
//     Window        tag Exit
// Shelf (off)
//   Book            tag Exit
// Lamp              tag Exit
// Level
//   Vault
class FindTest : public EngineTest {
protected:
    FindTest()
    {
        // This reference is used again after more objects are created, so the world has to keep
        // its objects at fixed addresses.
        GameObject& level = make("Level");
        make("Door", &level, "Exit");
        GameObject& hidden = make("Hidden", &level);
        make("Key", &hidden, "Exit");
        // Key itself stays switched on, so a lookup that misses it shows that an inactive parent
        // is enough to hide an object.
        hidden.setActive(false);
        GameObject& room = make("Room", &level);
        roomDoor = &make("Door", &room, "Exit");
        make("Lamp", &room, "Exit").setActive(false);
        make("Window", &room, "Exit");
        GameObject& shelf = make("Shelf");
        make("Book", &shelf, "Exit");
        shelf.setActive(false);
        make("Lamp", nullptr, "Exit");
        // Shares its name with the first top-level object but has only Vault below it, so
        // "Level/Vault" can be found only by going on after the first Level fails to match.
        GameObject& secondLevel = make("Level");
        make("Vault", &secondLevel);
    }

    // A null parent makes a top-level object, and an empty tag leaves the object's tag untouched.
    GameObject& make(const std::string& name, GameObject* parent = nullptr, const std::string& tag = "")
    {
        GameObject& o = world.createObject(name, parent);
        if (!tag.empty()) o.setTag(tag);
        return o;
    }

    // "Parent/Child" of an object, to compare found objects by where they sit.
    static std::string pathOf(const GameObject* o)
    {
        if (!o) return "(none)";
        std::string path = o->name();
        // Walks up to the root and puts each parent in front: "Door" becomes "Room/Door", then
        // "Level/Room/Door".
        for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
        return path;
    }

    // Level/Room/Door, kept by address because Level has a Door of its own.
    GameObject* roomDoor = nullptr;
};

TEST_F(FindTest, FindReturnsTheFirstActiveMatchInHierarchyOrder)
{
    struct Case {
        const char* query;
        const char* found; // path of the object found, or "(none)"
    };
    // A name without a slash is matched at any depth, as Vault shows; with slashes, an inactive
    // object at any step of the path spoils the match.
    const Case cases[] = {
        {"Door", "Level/Door"},
        {"Level", "Level"},
        {"Hidden", "(none)"},          // inactive itself
        {"Key", "(none)"},             // under an inactive parent
        {"Book", "(none)"},            // under an inactive top-level object
        {"Lamp", "Lamp"},              // the inactive Level/Room/Lamp is passed over
        {"Vault", "Level/Vault"},
        {"Level/Room/Door", "Level/Room/Door"},
        {"Level/Room", "Level/Room"},
        {"Level/Hidden/Key", "(none)"},
        {"Level/Hidden", "(none)"},
        {"Level/Room/Lamp", "(none)"},
        {"Shelf/Book", "(none)"},
        {"Level/Vault", "Level/Vault"}, // in the second object named Level
        {"Level/Nothing", "(none)"},
        {"Nothing", "(none)"},
    };
    for (const Case& c : cases) EXPECT_EQ(pathOf(world.find(c.query)), c.found) << "find(\"" << c.query << "\")";
    EXPECT_EQ(world.find("Level/Room/Door"), roomDoor);
}

TEST_F(FindTest, FindSeesActivationChangesAtOnce)
{
    // No frame runs between the switch and the lookups, so a result remembered from before the
    // switch would fail here. Window and Door are still on themselves; only Room went off.
    world.find("Level/Room")->setActive(false);
    EXPECT_EQ(world.find("Window"), nullptr);
    EXPECT_EQ(world.find("Level/Room/Door"), nullptr);
    EXPECT_EQ(pathOf(world.find("Door")), "Level/Door");

    // Hidden is still off, so world.find would give null; findChild reaches inactive children too.
    GameObject* hidden = world.find("Level")->findChild("Hidden");
    ASSERT_NE(hidden, nullptr);
    hidden->setActive(true);
    EXPECT_EQ(pathOf(world.find("Key")), "Level/Hidden/Key");
    EXPECT_EQ(pathOf(world.find("Level/Hidden/Key")), "Level/Hidden/Key");
}

TEST_F(FindTest, PathLooksPastAnInactiveNamesake)
{
    // Annex / Closed (off) / Stair, then Annex / Closed / Stair.
    GameObject& annex = world.createObject("Annex");
    GameObject& closed = world.createObject("Closed", &annex);
    world.createObject("Stair", &closed);
    GameObject& open = world.createObject("Closed", &annex);
    GameObject& stair = world.createObject("Stair", &open);
    closed.setActive(false);
    // Both stairs have the path Annex/Closed/Stair, so only the address tells which one was found.
    EXPECT_EQ(world.find("Annex/Closed/Stair"), &stair);
    EXPECT_EQ(world.find("Annex/Closed"), &open);
}

TEST_F(FindTest, FindAllWithTagListsActiveObjectsInHierarchyOrder)
{
    std::vector<std::string> found;
    // Seven objects carry the tag; Key, Book and the Lamp in Room are inactive or under an
    // inactive parent, which leaves four.
    for (GameObject* o : world.findAllWithTag("Exit")) found.push_back(pathOf(o));
    EXPECT_EQ(found, (std::vector<std::string>{"Level/Door", "Level/Room/Door", "Level/Room/Window", "Lamp"}));
    EXPECT_EQ(pathOf(world.findWithTag("Exit")), "Level/Door");
    EXPECT_TRUE(world.findAllWithTag("Nobody").empty());
    EXPECT_EQ(world.findWithTag("Nobody"), nullptr);

    // Takes away the first of the four matches, so the single lookup moves on to the Door in Room
    // and the list shrinks to three.
    world.find("Level/Door")->setActive(false);
    EXPECT_EQ(world.findWithTag("Exit"), roomDoor);
    EXPECT_EQ(world.findAllWithTag("Exit").size(), 3u);
}

TEST_F(FindTest, FindComponentSkipsInactiveObjects)
{
    // The Lamp in Room is inactive, so it is reached through findChild, which takes a path
    // relative to the object it is called on.
    GameObject* lamp = world.find("Level")->findChild("Room/Lamp");
    ASSERT_NE(lamp, nullptr);
    addRecorder(*lamp, "asleep");
    EXPECT_EQ(world.findComponent<Recorder>(), nullptr);
    Recorder& awake = addRecorder(*world.find("Vault"), "awake");
    EXPECT_EQ(world.findComponent<Recorder>(), &awake);
}

TEST_F(FindTest, TheHierarchyVersionMovesWhenObjectsOrComponentsComeOrGoAndOnlyThen)
{
    GameObject& room = *world.find("Level/Room");
    GameObject original("Crate"); // a template, in no world
    original.addComponent<Recorder>("crate");
    frame();
    struct Case {
        const char* what;
        std::function<void()> act;
        bool moves;
    };
    // The order of the rows matters: Fresh is created before it is destroyed, and the recorder is
    // added before it is switched and removed. Removal counts twice, once when asked for and once
    // when the frame's end frees it. The delayed removal needs the fixture's default frame to be
    // short enough that 10 frames stay under 0.5 seconds and long enough that 40 pass it.
    const Case cases[] = {
        {"a frame", [&] { frame(); }, false},
        {"hiding and showing",
         [&] {
             room.setActive(false);
             room.setActive(true);
         },
         false},
        {"reparenting", [&] { world.find("Lamp")->setParent(&room); }, false},
        {"an object created", [&] { world.createObject("Fresh"); }, true},
        {"a copy", [&] { world.instantiate(original); }, true},
        {"a component added", [&] { addRecorder(room, "room"); }, true},
        {"... switched off", [&] { room.getComponent<Recorder>()->setEnabled(false); }, false},
        {"... and on", [&] { room.getComponent<Recorder>()->setEnabled(true); }, false},
        {"a component removed", [&] { room.removeComponent(*room.getComponent<Recorder>()); }, true},
        {"... and freed at the frame's end", [&] { frame(); }, true},
        {"an object destroyed", [&] { world.destroy(*world.find("Fresh")); }, true},
        {"... and freed at the frame's end", [&] { frame(); }, true},
        {"a removal asked for later", [&] { world.destroy(*world.find("Window"), 0.5f); }, false},
        {"... before its time", [&] { frames(10); }, false},
        {"... at its time", [&] { frames(30); }, true},
    };
    for (const Case& c : cases) {
        // Read again for each row, so a row answers only for its own change. The check asks
        // whether the number differs, not by how much.
        const std::uint64_t before = world.hierarchyVersion();
        c.act();
        EXPECT_EQ(world.hierarchyVersion() != before, c.moves) << c.what;
    }
}

} // namespace
} // namespace cd::enginetest
