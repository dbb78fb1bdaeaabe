/*
 * Stands between the game and an advertising provider: requests go to the provider, and its
 * reports come back to the registered listeners. Nothing is shown until initialize() has accepted
 * a game identifier and a provider says the placement is ready. The report methods only add to a
 * queue under a lock; update() empties it and calls the listeners, so they run in the component's
 * update and not inside the reporting call.
 */
#include "platform/packages/Advertising.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/packages/HouseFilm.h"
#include "platform/packages/HouseVideo.h"

#include <algorithm>

namespace cd {

void registerAdvertisingComponents()
{
    ComponentRegistry::instance().add<Advertising>("Advertising");
    ComponentRegistry::instance().add<HouseVideo>("HouseVideo");
    ComponentRegistry::instance().add<HouseFilm>("HouseFilm");
}

Advertising* Advertising::of(const World& world) { return world.findComponent<Advertising>(); }

void Advertising::awake()
{
    // A provider set before this point is kept. With no HouseVideo on the object either, it stays
    // null and no placement is ever ready.
    if (!provider_) provider_ = gameObject().getComponent<HouseVideo>();
}

void Advertising::initialize(const std::string& gameId, bool testMode)
{
    Log& log = world().log();
    // Nothing is stored here, so a later call with a real identifier still works.
    if (gameId.empty()) {
        log.error("Advertising: no game identifier given; ads stay off");
        return;
    }
    if (initialized_) {
        // A repeat with the same identifier is silent, and its test mode is not applied.
        if (gameId != gameId_)
            log.warning("Advertising: already initialised for game \"" + gameId_ + "\"; \"" + gameId + "\" is ignored");
        return;
    }
    // The state is stored before the provider is called, so one that calls back from its
    // initialize() finds it complete.
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    log.info("Advertising: initialised for game \"" + gameId_ + "\", test mode " + (testMode_ ? "on" : "off"));
    if (provider_) provider_->initialize(gameId_, testMode_);
}

void Advertising::addListener(AdvertisingListener& listener)
{
    // Registering twice has no effect, so a listener gets each report once. Only the address is
    // kept: the listener must be removed before it is destroyed.
    if (!isListening(&listener)) listeners_.push_back(&listener);
}

void Advertising::removeListener(AdvertisingListener& listener) { std::erase(listeners_, &listener); }

bool Advertising::isListening(const AdvertisingListener* listener) const
{
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

bool Advertising::isReady(std::string_view placementId) const
{
    return initialized_ && provider_ && provider_->isReady(placementId);
}

void Advertising::show(const std::string& placementId)
{
    if (isReady(placementId)) {
        provider_->show(placementId);
        return;
    }
    // A refused request also ends in a Finished report, so a caller waiting for the result gets
    // one, in a later update().
    reportError("Advertising: placement \"" + placementId + "\" is not ready");
    reportFinished(placementId, ShowResult::Failed);
}

// The text is a placement, or the message for an Error. Only Finished sets a result, and deliver()
// reads it only there.
void Advertising::reportReady(const std::string& placementId) { queue({Report::Kind::Ready, placementId}); }
void Advertising::reportStarted(const std::string& placementId) { queue({Report::Kind::Started, placementId}); }
void Advertising::reportError(const std::string& message) { queue({Report::Kind::Error, message}); }
void Advertising::reportFinished(const std::string& placementId, ShowResult result)
{
    queue({Report::Kind::Finished, placementId, result});
}

void Advertising::queue(Report report)
{
    const std::lock_guard lock(queueMutex_);
    queued_.push_back(std::move(report));
}

void Advertising::update()
{
    std::vector<Report> reports;
    {
        const std::lock_guard lock(queueMutex_);
        // The queue is swapped out and the lock released before delivery, because a listener may
        // call show(), which can queue again. Such a report waits for the next update().
        reports.swap(queued_);
    }
    for (const Report& report : reports) deliver(report);
}

void Advertising::deliver(const Report& report)
{
    // A listener may unregister (or a grant remove another listener's object) while a
    // report goes round: each one is asked whether it is still registered before its turn.
    const std::vector<AdvertisingListener*> listeners = listeners_;
    // The list is copied anew for each report, so a listener added during one hears the next, even
    // within the same update.
    for (AdvertisingListener* listener : listeners) {
        if (!isListening(listener)) continue;
        switch (report.kind) {
        case Report::Kind::Ready: listener->onAdvertisingReady(report.text); break;
        case Report::Kind::Started: listener->onAdvertisingStarted(report.text); break;
        case Report::Kind::Error: listener->onAdvertisingError(report.text); break;
        case Report::Kind::Finished: listener->onAdvertisingFinished(report.text, report.result); break;
        }
    }
}

} // namespace cd
