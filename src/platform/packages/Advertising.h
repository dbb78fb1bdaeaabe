#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

class World;

// The advertising SDK, on the object that holds it across scenes. Initialising names the
// game to the ad service; no ad network is reachable from the game, so it records the
// identifier and the test mode, and logs that it is ready.
//
// A repeated initialisation with the same identifier is accepted and changes nothing
// (the launch scene and each rewarded-video handler initialise it). One with another
// identifier keeps the first and logs a warning.
class Advertising : public Component {
public:
    // An empty identifier is refused with a logged error: the SDK stays uninitialised.
    void initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }

    // The SDK of the running game: the first active one; null when no object carries it.
    static Advertising* of(const World& world);

    // No scene fields: the identifier is a setting of the scene that initialises it.
    static void describe(ClassBuilder<Advertising>&) {}

private:
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
};

void registerAdvertisingComponents();

} // namespace cd
