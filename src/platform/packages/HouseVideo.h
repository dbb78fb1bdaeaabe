#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/packages/Advertising.h"
#include "platform/scene/ClassInfo.h"
#include "platform/scene/Template.h"
#include "platform/ui/UiEnums.h"

#include <map>
#include <string>
#include <vector>

namespace cd {

class Camera;
class HouseFilm;

// What a HouseVideo is made to do instead of playing, for tests and for trying the
// game's answers to a missing or broken video.
enum class HouseVideoForcing { None, NotReady, Failure };

template <>
struct EnumNames<HouseVideoForcing> {
    static constexpr std::string_view typeName = "house video forcing";
    static constexpr std::array<std::pair<std::string_view, HouseVideoForcing>, 3> names{{
        {"None", HouseVideoForcing::None},
        {"NotReady", HouseVideoForcing::NotReady},
        {"Failure", HouseVideoForcing::Failure},
    }};
};

// The provider of the game's own videos, since no ad network is reachable: a video is a
// copy of the `film` template (a HouseFilm), shown full screen above the scene while
// the scene is held (time scale 0, its sounds paused, its camera switched off). Closing
// the film early reports skipped, watching it to the end finished, a film that cannot
// play failed with the reason.
//
// A placement loads for `loadSeconds` of real time after the SDK starts and again after
// each show; it is ready (and reported so) only then. A window that loses focus holds the
// film where it is until the focus comes back.
class HouseVideo : public Component, public AdProvider {
public:
    // Scene data.
    TemplateRef film;
    std::vector<std::string> placements{"rewardedVideo"};
    float loadSeconds = 1.5f;
    float filmSeconds = 12.0f;
    HouseVideoForcing forced = HouseVideoForcing::None;

    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady(std::string_view placementId) const override;
    void show(const std::string& placementId) override;

    bool isPlaying() const { return playing_; }
    // The film on screen, or null.
    HouseFilm* currentFilm() const;

    static void describe(ClassBuilder<HouseVideo>& c);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    struct Loading {
        double readyAt = 0.0; // unscaled seconds
        bool reported = false;
    };
    double now() const;
    void reload(const std::string& placementId);
    void reportLoaded();
    void fail(const std::string& placementId, const std::string& reason);
    void holdScene();
    void releaseScene();
    void end(ShowResult result);

    Ref<Advertising> sdk_;
    bool started_ = false;
    std::map<std::string, Loading, std::less<>> loading_;
    bool playing_ = false;
    std::string showing_;
    Ref<GameObject> filmObject_;
    float heldTimeScale_ = 1.0f;
    Ref<Camera> heldCamera_;
};

} // namespace cd
