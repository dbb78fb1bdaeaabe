/*
 * Holds the game identifier and test mode from the first accepted initialisation; later calls
 * leave both untouched.
 */
#include "platform/packages/Advertising.h"

#include "platform/engine/World.h"

namespace cd {

void registerAdvertisingComponents() { ComponentRegistry::instance().add<Advertising>("Advertising"); }

Advertising* Advertising::of(const World& world) { return world.findComponent<Advertising>(); }

void Advertising::initialize(const std::string& gameId, bool testMode)
{
    Log& log = world().log();
    if (gameId.empty()) {
        log.error("Advertising: no game identifier given; ads stay off");
        return;
    }
    if (initialized_) {
        // Only the identifier is compared: a repeat with the same one but another testMode returns
        // silently and the first mode stays.
        if (gameId != gameId_)
            log.warning("Advertising: already initialised for game \"" + gameId_ + "\"; \"" + gameId + "\" is ignored");
        return;
    }
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    log.info("Advertising: initialised for game \"" + gameId_ + "\", test mode " + (testMode_ ? "on" : "off"));
}

} // namespace cd
