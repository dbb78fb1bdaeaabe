#pragma once

#include "platform/packages/Advertising.h"
#include "platform/packages/HouseFilm.h"
#include "platform/packages/HouseVideo.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

#include <string>
#include <vector>

namespace cd::test {

// Writes down every report the SDK delivers, and the thread it came on.
struct RecordingListener final : AdvertisingListener {
    std::vector<std::string> reports;
    void onAdvertisingReady(const std::string& placement) override { reports.push_back("ready " + placement); }
    void onAdvertisingStarted(const std::string& placement) override { reports.push_back("started " + placement); }
    void onAdvertisingError(const std::string& message) override { reports.push_back("error " + message); }
    void onAdvertisingFinished(const std::string& placement, ShowResult result) override
    {
        static const char* const names[] = {"failed", "skipped", "finished"};
        reports.push_back("finished " + placement + " " + names[int(result)]);
    }
};

// The game's own advertising holder (the "Advertising" template) in a scene, and the
// house film it shows, read the way a player sees them.
class RewardedVideoFixture {
public:
    explicit RewardedVideoFixture(GameHarness& game) : game_(game) {}

    HouseVideo& provider() const { return game_.component<HouseVideo>("Advertising"); }
    Advertising& sdk() const { return game_.component<Advertising>("Advertising"); }
    bool filmShown() const { return provider().isPlaying(); }
    std::string countdown() const { return game_.component<Text>("Advertising/HouseVideoFilm/Canvas/Countdown/Seconds").text; }
    void pressOnFilm(std::string_view child)
    {
        game_.tap(game_.canvasPoint(game_.ui().rectOf(game_.object("Advertising/HouseVideoFilm/Canvas/" + std::string(child))).center()));
    }
    // Waits out the load that makes the placement ready.
    void waitUntilLoaded() { game_.stepSeconds(provider().loadSeconds + 0.1f); }
    void watchToTheEnd() { game_.stepSeconds(provider().filmSeconds + 0.1f); }

private:
    GameHarness& game_;
};

} // namespace cd::test
