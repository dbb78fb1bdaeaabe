/*
 * Carries a rewarded video from request to grant for the derived handlers. requestVideo raises
 * awaitingVideo_, and the finish report lowers it and calls grant only for a finished video.
 */
#include "services/RewardedVideoHandler.h"

#include "platform/engine/SceneLookup.h"
#include "platform/engine/World.h"

namespace cd {

void RewardedVideoHandler::start()
{
    // The grant's objects are bound before this handler is registered, and it is registered before
    // initialize, so reports raised from there on find it ready.
    bindObjects();
    ads_ = Advertising::of(world());
    if (!ads_) {
        reportMissingPackage(*this, "Advertising");
        return;
    }
    ads_->addListener(*this);
    ads_->initialize(gameId, false);
}

void RewardedVideoHandler::onDestroy()
{
    if (ads_) ads_->removeListener(*this);
}

bool RewardedVideoHandler::requestVideo()
{
    if (!ads_ || !ads_->isReady(myPlacementId)) {
        world().log().info("Rewarded video is not ready at the moment! Please try again later!");
        return false;
    }
    // Raised before show, so that a report arriving during the call is still taken as this
    // handler's own.
    awaitingVideo_ = true;
    ads_->show(myPlacementId);
    return true;
}

void RewardedVideoHandler::onAdvertisingFinished(const std::string& placementId, ShowResult result)
{
    if (!awaitingVideo_ || placementId != myPlacementId) return;
    // Lowered for every result and before grant, so one request can grant at most once.
    awaitingVideo_ = false;
    switch (result) {
    case ShowResult::Failed: world().log().warning("The ad did not finish due to an error."); break;
    case ShowResult::Skipped: break;
    case ShowResult::Finished: grant(); break;
    }
}

} // namespace cd
