#pragma once

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneSource.h"
#include "platform/engine/Time.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace cd {

class SettingsStore;
class CloneMapping;

// Moments of the frame at which platform systems (physics, animation, rendering, input)
// plug in their work. See World::step for where each runs.
enum class FramePhase { Input, Physics, Animation, Render };
using FrameHook = std::function<void(float seconds)>;

// The running game: the objects of the active scene and of the persistent set, the
// frame loop, time, routines, random numbers, and the log and store components use.
class World {
public:
    World(Log& log, SettingsStore& store, std::uint64_t seed = 0);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Log& log() const { return log_; }
    SettingsStore& store() const { return store_; }
    Random& random() { return random_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // One frame of `unscaledSeconds` real time. In order:
    //  1. input and interface events (Input hooks);
    //  2. fixed steps of scaled time: each runs fixedUpdate, then the Physics hooks (which
    //     deliver contact and trigger events), then resumes routines waiting a fixed step;
    //  3. start steps of components that became ready, in each class's start order;
    //  4. frame steps (update);
    //  5. routines waiting a frame or some seconds;
    //  6. Animation hooks (animation events call into components here);
    //  7. late steps;
    //  8. deferred removals, then a pending scene load;
    //  9. Render hooks.
    void step(float unscaledSeconds);
    int addHook(FramePhase phase, FrameHook hook);
    void removeHook(int id);

    // Whether the game's window has the input focus (a headless run always has it).
    bool applicationFocused() const { return applicationFocused_; }
    void setApplicationFocused(bool focused) { applicationFocused_ = focused; }

    // Platform systems (physics, rendering, input, sound) make themselves known here so
    // that components can reach them; a run without one (a test, say) gets null.
    template <class T>
    void provide(T* system)
    {
        if (system)
            services_[typeid(T)] = system;
        else
            services_.erase(typeid(T));
    }
    template <class T>
    T* service() const
    {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Objects --------------------------------------------------------------------------
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // The first active object with this name, or a path "Parent/Child"; null if none.
    GameObject* find(std::string_view nameOrPath) const;
    // Every active object with this tag, in hierarchy order.
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    GameObject* findWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent() const
    {
        T* found = nullptr;
        forEachObject([&](GameObject& o) {
            if (!found && o.activeInHierarchy()) found = o.getComponent<T>();
        });
        return found;
    }

    // A deep copy of `original` (hierarchy and components, with references inside the
    // copied hierarchy pointing at the copy). It is awoken at once and starts before
    // its next frame step. `original` may be a template that is in no world.
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);
    GameObject& instantiate(const GameObject& original, GameObject* parent = nullptr);

    // Removes the object and its children: at once they stop (disabled, routines
    // ended, no longer found); they are freed at the end of the frame. With a delay,
    // all of that happens after that many seconds of scaled time.
    void destroy(GameObject& object, float delaySeconds = 0.0f);
    // Keeps the object's top-level ancestor through scene loads.
    void keepAcrossScenes(GameObject& object);

    // Changes whenever an object or a component enters the world or leaves it (created,
    // copied, loaded with a scene, removed, freed), so that a caller can keep lists of
    // them between frames and gather them again only when it changed. Showing, hiding,
    // switching on and off and reparenting leave it alone.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    std::size_t rootCount() const { return roots_.size(); }
    GameObject& root(std::size_t index) const { return *roots_[index]; }
    void forEachObject(const std::function<void(GameObject&)>& visit) const;

    // Scenes ---------------------------------------------------------------------------
    void setSceneSource(SceneSource* source) { sceneSource_ = source; }
    // Requests a load at the end of this frame (the last request wins).
    void loadScene(std::string name);
    void loadScene(int buildIndex);
    // Whether the scene source has a scene of that name to load.
    bool hasScene(std::string_view name) const;
    // Loads at once, replacing the current scene; on failure the current scene stays and
    // the error is returned (and logged).
    std::optional<std::string> loadSceneNow(std::string_view name);
    const std::string& activeSceneName() const { return activeSceneName_; }
    // -1 for a scene not in the build list.
    int activeSceneBuildIndex() const;
    int sceneCountInBuildSettings() const;

    // Puts built top-level objects into the world: every component of them is awoken
    // before any starts. Used by scene loads; tests may hand-build a scene this way.
    void addRoots(std::vector<std::unique_ptr<GameObject>> roots);

    // Engine internals called by objects and components --------------------------------
    void onActivated(GameObject& object);
    void onDeactivated(GameObject& object);
    void componentAdded(Component& component);
    void componentEnabledChanged(Component& component);
    void removeComponent(Component& component);
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutine(RoutineId id);
    void stopRoutinesOf(const Component& owner);
    std::unique_ptr<GameObject> takeRoot(GameObject& object);
    void adoptRoot(std::unique_ptr<GameObject> object);

private:
    struct RoutineEntry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        double resumeAt = 0.0;     // scaled or unscaled time, by the wait kind
        std::uint64_t afterFrame = 0;
        bool cancelled = false;
    };
    struct DelayedRemoval {
        Ref<GameObject> object;
        double at;
    };
    struct Hook {
        int id;
        FramePhase phase;
        FrameHook run;
    };

    void runHooks(FramePhase phase, float seconds);
    void runFixedSteps();
    void runPendingStarts();
    // The components that may still take one kind of step, in creation order.
    struct StepList {
        std::uint8_t kind;
        std::vector<Component*> members;
    };
    template <class Step>
    void stepComponents(StepList& list, Step step);
    void addToStepLists(Component& c);
    void dropClassesWithoutStep(StepList& list);
    void resumeRoutines(bool fixedStep);
    void resume(RoutineEntry& entry);
    void scheduleWait(RoutineEntry& entry);
    void processRemovals();
    void processPendingSceneLoad();
    void replaceScene(BuiltScene scene, std::string name);

    GameObject& instantiateWithPose(const GameObject& original, GameObject* parent, std::optional<std::pair<Vec3, Quat>> pose);
    void enterWorld(GameObject& object);
    void collectComponents(GameObject& object, std::vector<Component*>& created);
    static std::unique_ptr<GameObject> cloneTree(const GameObject& original, CloneMapping& mapping, Log& log);
    void awakeAndEnable(Component& c);
    void disable(Component& c);
    void queueStart(Component& c);
    void markRemoved(GameObject& object);
    void removeAllRoots(bool keepPersistent);
    void freeRemoved();

    Log& log_;
    SettingsStore& store_;
    Random random_;
    Time time_;

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::uint64_t hierarchyVersion_ = 0;
    std::vector<Component*> components_; // every component in the world, in creation order
    StepList updaters_{Component::updateStep, {}}, fixedUpdaters_{Component::fixedStep, {}}, lateUpdaters_{Component::lateStep, {}};
    // Steps each class was seen not to override; its components then join no list for them.
    std::unordered_map<std::type_index, std::uint8_t> unusedStepsByClass_;
    std::vector<Component*> pendingStarts_;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> newRoutines_; // started while routines were being walked
    bool walkingRoutines_ = false;
    RoutineId nextRoutineId_ = 1;
    std::vector<DelayedRemoval> delayedRemovals_;
    bool removalsPending_ = false;
    std::vector<Hook> hooks_;
    std::unordered_map<std::type_index, void*> services_;
    int nextHookId_ = 1;
    int hookDepth_ = 0;

    SceneSource* sceneSource_ = nullptr;
    std::string activeSceneName_;
    std::optional<std::string> pendingScene_;
    bool applicationFocused_ = true;
};

// Tag values used by more than one system.
inline constexpr std::string_view untaggedTag = "Untagged";

} // namespace cd
