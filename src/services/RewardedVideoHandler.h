#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/packages/Advertising.h"
#include "platform/scene/ClassInfo.h"

#include <string>

namespace cd {

// What the four rewarded-video handlers share: the SDK's game identifier and placement,
// registration from the first run until the object is removed, the request, and the
// answer to the finish report.
//
// A handler grants only for a video that it asked for itself. Every registered listener
// hears every finish report of the shared placement, and a level holds the second-chance
// handlers beside the energy panel's one: granting on every report would give a weapon and
// energy for one video, and an energy video watched after the level ended would close a
// second chance that is not open.
class RewardedVideoHandler : public Component, public AdvertisingListener {
public:
    std::string gameId;                        // the advertising game identifier, a setting
    std::string myPlacementId = "rewardedVideo";

    // Whether this handler asked for the video on screen now.
    bool isAwaitingVideo() const { return awaitingVideo_; }

    void onAdvertisingReady(const std::string&) override {}
    void onAdvertisingStarted(const std::string&) override {}
    void onAdvertisingError(const std::string&) override {}
    void onAdvertisingFinished(const std::string& placementId, ShowResult result) override;

    template <class Handler>
    static void describeShared(ClassBuilder<Handler>& c)
    {
        using Member = std::string Handler::*;
        c.field("gameId", Member(&Handler::gameId)).field("myPlacementId", Member(&Handler::myPlacementId));
    }

protected:
    void start() override;
    void onDestroy() override;

    // Looks up the scene objects the grant works on.
    virtual void bindObjects() = 0;
    // What a video watched to the end gives.
    virtual void grant() = 0;

    // Asks for a video; false (and the log line) when none is ready.
    bool requestVideo();

private:
    Ref<Advertising> ads_;
    bool awaitingVideo_ = false;
};

} // namespace cd
