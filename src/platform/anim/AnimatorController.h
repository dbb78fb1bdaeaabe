#pragma once

#include "platform/engine/Math.h"
#include "platform/scene/ClassInfo.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cd {

class Value;

// An animation controller: parameters, states with clips, transitions between them.
// One file per controller, content/animations/NAME.json:
//
//   {
//     "parameters": [
//       {"name": "ReadyToAttack", "type": "flag", "default": false},
//       {"name": "Speed", "type": "float", "default": 0},
//       {"name": "ThrowWeapon", "type": "trigger"}
//     ],
//     "start": "Idle",                     // optional; default: the first state
//     "states": [
//       {"name": "Idle", "clip": "Idle", "loop": true},
//       {"name": "Throw", "clip": "Throw", "speed": 1.5},
//       {"name": "Empty"}                   // no clip: holds the pose, lasts 1 s for exit times
//     ],
//     "transitions": [
//       {"from": "Idle", "to": "Throw", "duration": 0.1,
//        "conditions": [{"parameter": "ThrowWeapon"},                  // a trigger is set
//                       {"parameter": "ReadyToAttack", "is": true},    // a flag
//                       {"parameter": "Speed", "greater": 0.5}]},      // or "less"
//       {"from": "Throw", "to": "Idle", "exitTime": 1.0},
//       {"from": "any", "to": "Death", "conditions": [{"parameter": "Death"}]}
//     ],
//     "clips": {
//       "Throw": {
//         "length": 0.8,                    // optional; default: the last key or event
//         "tracks": [{"path": "Arm", "property": "rotation",          // or "position", "scale"
//                     "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.4, "value": [90, 0, 0]}]}],
//         "events": [{"time": 0.35, "function": "ThrowWeapon"},
//                    {"time": 0.5, "function": "PlaySound", "text": "Hammer"}]   // or "int", "float"
//       }
//     }
//   }
//
// Rules:
//  - Transitions are checked once per animation step, before time advances: first those
//    from "any" (in file order), then those from the current state; the first whose
//    conditions all hold fires, and it alone consumes the triggers it names. A trigger
//    stays set until a transition consumes it (or resetTrigger). An "any" transition
//    re-enters the state it is already in only if it names a trigger, so a flag-only one
//    does not restart the state every step.
//  - "exitTime" is in clip lengths since the state was entered (2 = two loops); a
//    transition needs conditions, an exit time, or both.
//  - "duration" is a cross-fade in seconds from the pose at the moment of the switch to
//    the new state's clip; 0 switches at once. The state left behind stops, and its
//    events no longer fire.
//  - Tracks keyframe the local position, rotation (Euler degrees, interpolated per angle,
//    so 0 -> 360 is a full turn) or scale of the child at "path" ("" is the animated
//    object itself), linearly between keys, held before the first and after the last.
//  - An event fires when playback crosses its time: once per pass, on every loop of a
//    looping state, and at the clip's end on the last frame; an event at 0 fires on entry.
//    It calls that operation on every component of the animated object that declares it.
class AnimatorController {
public:
    enum class ParameterKind { Float, Flag, Trigger };
    struct Parameter {
        std::string name;
        ParameterKind kind = ParameterKind::Flag;
        float defaultFloat = 0.0f;
        bool defaultFlag = false;
    };

    enum class Test { TriggerSet, FlagIs, Greater, Less };
    struct Condition {
        int parameter = 0;
        Test test = Test::TriggerSet;
        bool flag = true;
        float threshold = 0.0f;
    };

    static constexpr int anyState = -1;
    struct Transition {
        int from = anyState;
        int to = 0;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;
        float duration = 0.0f;
        bool namesTrigger = false;
    };

    enum class Property { Position, Rotation, Scale };
    struct Key {
        float time = 0.0f;
        Vec3 value{0.0f};
    };
    struct Track {
        std::string path;
        Property property = Property::Position;
        std::vector<Key> keys; // by time
        Vec3 sample(float time) const;
    };
    struct Event {
        float time = 0.0f;
        std::string function;
        OperationArg argument; // none, int, float or text
    };
    struct Clip {
        std::string name;
        float length = 0.0f;
        std::vector<Track> tracks;
        std::vector<Event> events; // by time
    };

    struct State {
        std::string name;
        int clip = -1; // -1: no clip
        float speed = 1.0f;
        bool loop = false;
    };

    // Reads a controller from its file's contents; null and `error` ("FILE: where: what")
    // if anything in it is broken.
    static std::shared_ptr<const AnimatorController> fromValue(std::string name, const Value& doc, const std::string& file, std::string& error);

    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    const std::vector<Clip>& clips() const { return clips_; }
    int startState() const { return startState_; }

    int findParameter(std::string_view name) const;
    int findState(std::string_view name) const;
    // Length in seconds of a state's pass (its clip's length; 1 for a state without one).
    float stateLength(int state) const;

    // Every operation name the clips' events call, sorted, each once.
    std::vector<std::string> eventFunctions() const;

    // True the first time a warning with this key is asked about: a controller shared by
    // thirty enemies reports a bad name once, not every frame for each.
    bool firstWarning(const std::string& key) const;

private:
    std::string name_;
    std::string file_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;
    std::vector<Clip> clips_;
    int startState_ = 0;
    mutable std::set<std::string> warned_;

    friend class ControllerReader;
};

// The controllers of the content folder, each read once. Animator fields resolve their
// controller here while a scene loads, so it is a process-wide table like the component
// registry; the app points it at its content folder before loading.
class AnimatorControllerLibrary {
public:
    static AnimatorControllerLibrary& instance();

    // Folder of NAME.json controller files; default: the built-in content's animations/.
    // Changing it forgets what was read.
    void setFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return folder_; }

    // The controller of that name, read on first use; null and `error` if it is missing
    // or broken.
    std::shared_ptr<const AnimatorController> find(std::string_view name, std::string& error);
    // Reads a controller from text instead of a file (tests, tools); it then answers
    // find(name). `fileLabel` stands for the file in messages.
    std::shared_ptr<const AnimatorController> addFromText(std::string name, std::string_view text, const std::string& fileLabel, std::string& error);
    // Names of the controller files in the folder, sorted.
    std::vector<std::string> names() const;
    void clear();

private:
    AnimatorControllerLibrary();
    std::filesystem::path folder_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> loaded_;
};

} // namespace cd
