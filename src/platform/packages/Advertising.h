#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class World;

// How a shown video ended, as the finish report gives it.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

// What the SDK tells the game. Every registered listener receives every report, always on
// the main thread: reports wait in a queue until the SDK's next frame step.
class AdvertisingListener {
public:
    virtual void onAdvertisingReady(const std::string& placementId) = 0;
    virtual void onAdvertisingStarted(const std::string& placementId) = 0;
    virtual void onAdvertisingError(const std::string& message) = 0;
    virtual void onAdvertisingFinished(const std::string& placementId, ShowResult result) = 0;

protected:
    ~AdvertisingListener() = default;
};

// Where the videos come from: an ad network, or the house films (HouseVideo). A provider
// reports through Advertising's report operations, from any thread.
class AdProvider {
public:
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady(std::string_view placementId) const = 0;
    // Called only for a ready placement; the outcome comes back as a finish report.
    virtual void show(const std::string& placementId) = 0;

protected:
    ~AdProvider() = default;
};

// The advertising SDK, on the object that holds it across scenes, with its provider (a
// HouseVideo on the same object).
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

    // A listener stays registered until it unregisters; registering twice changes nothing.
    void addListener(AdvertisingListener& listener);
    void removeListener(AdvertisingListener& listener);

    // False before initialisation and without a provider.
    bool isReady(std::string_view placementId) const;
    // A placement that is not ready ends at once: an error report, then a failed finish.
    void show(const std::string& placementId);

    // Reports, queued from any thread and delivered on the main thread.
    void reportReady(const std::string& placementId);
    void reportStarted(const std::string& placementId);
    void reportError(const std::string& message);
    void reportFinished(const std::string& placementId, ShowResult result);

    // Uses this provider instead of the HouseVideo of its object.
    void setProvider(AdProvider* provider) { provider_ = provider; }

    // The SDK of the running game: the first active one; null when no object carries it.
    static Advertising* of(const World& world);

    // No scene fields: the identifier is a setting of the scene that initialises it.
    static void describe(ClassBuilder<Advertising>&) {}

protected:
    void awake() override;
    void update() override;

private:
    struct Report {
        enum class Kind { Ready, Started, Error, Finished } kind;
        std::string text; // the placement, or the error's message
        ShowResult result = ShowResult::Failed;
    };
    void queue(Report report);
    void deliver(const Report& report);
    bool isListening(const AdvertisingListener* listener) const;

    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
    AdProvider* provider_ = nullptr;
    std::vector<AdvertisingListener*> listeners_;
    std::mutex queueMutex_;
    std::vector<Report> queued_;
};

void registerAdvertisingComponents();

} // namespace cd
