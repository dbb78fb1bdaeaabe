/*
 * Plays a film in place of an ad and reports its course to the Advertising component on the same
 * object. Placements load on a timer, show holds the scene and creates the film, and update
 * advances it until it ends, is closed or disappears. Those three outcomes meet in end, which
 * frees the scene, restarts the placement's loading and sends the finish report. playing_ marks
 * the span in which the scene is held, and onDestroy relies on it.
 */
#include "platform/packages/HouseVideo.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/packages/HouseFilm.h"
#include "platform/render/Camera.h"
#include "platform/sound/AudioSystem.h"

namespace cd {

void HouseVideo::describe(ClassBuilder<HouseVideo>& c)
{
    c.field("film", &HouseVideo::film)
        .field("placements", &HouseVideo::placements)
        .field("loadSeconds", &HouseVideo::loadSeconds)
        .field("filmSeconds", &HouseVideo::filmSeconds)
        .field("forced", &HouseVideo::forced);
}

void HouseVideo::awake() { sdk_ = gameObject().getComponent<Advertising>(); }

double HouseVideo::now() const { return world().time().unscaledTime(); }

void HouseVideo::initialize(const std::string&, bool)
{
    started_ = true;
    for (const std::string& placement : placements) reload(placement);
}

// A fresh entry also clears the reported flag, so each load is announced once.
void HouseVideo::reload(const std::string& placementId) { loading_[placementId] = {now() + loadSeconds, false}; }

bool HouseVideo::isReady(std::string_view placementId) const
{
    if (!started_ || playing_ || forced == HouseVideoForcing::NotReady) return false;
    const auto it = loading_.find(placementId);
    return it != loading_.end() && now() >= it->second.readyAt;
}

HouseFilm* HouseVideo::currentFilm() const { return filmObject_ ? filmObject_->getComponent<HouseFilm>() : nullptr; }

void HouseVideo::show(const std::string& placementId)
{
    if (forced == HouseVideoForcing::Failure) return fail(placementId, "the film failed to play (forced by the setting)");
    if (!film) return fail(placementId, "no film to show");
    if (!film.original().getComponent<HouseFilm>())
        return fail(placementId, "the film \"" + film.name() + "\" has no HouseFilm");

    // Refusals come before this point, so a failed show leaves the scene untouched. Holding it
    // before the film is created means the main camera is looked up without the film's objects in
    // the world.
    holdScene();
    filmObject_ = &world().instantiate(film.original(), &gameObject());
    HouseFilm* shown = currentFilm();
    shown->onClose = [this] {
        // The check keeps a further click after the film has ended from reporting a second result.
        if (playing_) end(ShowResult::Skipped);
    };
    // A step of zero seconds places the camera and fills the countdown before the first update.
    shown->advance(0.0f, filmSeconds);
    playing_ = true;
    showing_ = placementId;
    if (sdk_) sdk_->reportStarted(placementId);
}

void HouseVideo::fail(const std::string& placementId, const std::string& reason)
{
    if (!sdk_) return;
    sdk_->reportError("HouseVideo: " + reason);
    sdk_->reportFinished(placementId, ShowResult::Failed);
}

void HouseVideo::update()
{
    reportLoaded();
    // Loading is still reported without focus; only the film waits.
    if (!playing_ || !world().applicationFocused()) return;
    HouseFilm* shown = currentFilm();
    if (!shown) return end(ShowResult::Failed);
    shown->advance(world().time().unscaledDeltaTime(), filmSeconds);
    if (shown->elapsed() >= filmSeconds) end(ShowResult::Finished);
}

void HouseVideo::reportLoaded()
{
    if (!sdk_) return;
    for (auto& [placement, loading] : loading_) {
        // isReady is false for every placement while a film plays, so these reports wait until it
        // is over.
        if (loading.reported || !isReady(placement)) continue;
        loading.reported = true;
        sdk_->reportReady(placement);
    }
}

void HouseVideo::end(ShowResult result)
{
    // Must be read before filmObject_ is cleared below, or each ending would look like a lost
    // film.
    const bool filmLost = !filmObject_;
    if (filmObject_) world().destroy(*filmObject_);
    filmObject_ = nullptr;
    playing_ = false;
    releaseScene();
    reload(showing_);
    if (!sdk_) return;
    if (filmLost) sdk_->reportError("HouseVideo: the film was removed while it played");
    sdk_->reportFinished(showing_, result);
}

void HouseVideo::holdScene()
{
    Time& time = world().time();
    // The old scale is kept rather than assumed to be 1, so a game that was already paused or
    // slowed returns to that state.
    heldTimeScale_ = time.timeScale();
    time.setTimeScale(0.0f);
    Camera* camera = Camera::main(world());
    heldCamera_ = camera;
    if (camera) camera->setEnabled(false);
    if (AudioSystem* audio = world().service<AudioSystem>()) audio->setPaused(true);
}

void HouseVideo::releaseScene()
{
    world().time().setTimeScale(heldTimeScale_);
    if (heldCamera_) heldCamera_->setEnabled(true);
    heldCamera_ = nullptr;
    if (AudioSystem* audio = world().service<AudioSystem>()) audio->setPaused(false);
}

void HouseVideo::onDestroy()
{
    // Without this, removing the object in the middle of a film would leave time at scale 0, the
    // sound paused and the camera off.
    if (playing_) releaseScene();
}

} // namespace cd
