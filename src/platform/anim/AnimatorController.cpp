/*
 * Reads controller files into immutable controllers and keeps them by name. The library finds the
 * file, parses it as JSON and passes the value to a reader, which checks every field and replaces
 * the names of parameters, clips and states with list indexes. The first problem stops the reading
 * and comes back as an error text with a null controller, so a half-read controller never gets
 * out. The playing code relies on what is checked here, such as positive clip lengths and tracks
 * with at least one key in time order.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/scene/JsonReader.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/Value.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace cd {

namespace {

// Thrown by the reader's fail() and caught in fromValue(), so callers of this code get an error
// text and not this exception.
struct ReadError {
    std::string message;
};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Writes 0.5 as "0.5", where std::to_string would give "0.500000".
std::string number(float v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(v));
    return text;
}

} // namespace

// Turns a controller file's Value into a controller, with one message naming the file,
// the place in it and the field for anything wrong.
class ControllerReader {
public:
    ControllerReader(AnimatorController& out, std::string file) : out_(out), file_(std::move(file)) {}

    // The order of sections matters, whatever their order in the file: states look up clips, the
    // start name needs the states, and transitions need both states and parameters. Only "states"
    // must be present.
    void read(const Value& doc)
    {
        if (!doc.isObject()) fail("", "a controller file is an object with \"parameters\", \"states\", \"transitions\" and \"clips\", got " + std::string(doc.kindName()));
        onlyKeys(doc, "", {"parameters", "start", "states", "transitions", "clips"});
        if (const Value* p = doc.member("parameters")) readParameters(*p);
        if (const Value* c = doc.member("clips")) readClips(*c);
        const Value* states = doc.member("states");
        if (!states) fail("", "field \"states\" is missing (a controller needs at least one state)");
        readStates(*states);
        if (const Value* start = doc.member("start")) {
            if (!start->isString()) fail("", "field \"start\": expected a state name, got " + std::string(start->kindName()));
            out_.startState_ = out_.findState(start->asString());
            if (out_.startState_ < 0) fail("", "field \"start\": no state " + inQuotes(start->asString()));
        }
        if (const Value* t = doc.member("transitions")) readTransitions(*t);
    }

private:
    // Never returns, so code after a failed check may rely on what was checked. An empty place is
    // left out of the message.
    [[noreturn]] void fail(const std::string& where, const std::string& what) const
    {
        throw ReadError{file_ + ": " + (where.empty() ? "" : where + ": ") + what};
    }

    // Refusing unknown fields means that a misspelt optional one, such as "lop" for "loop", is
    // reported and not silently replaced by its default.
    void onlyKeys(const Value& object, const std::string& where, std::initializer_list<std::string_view> allowed) const
    {
        for (const auto& [key, value] : object.asObject())
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
                std::string list;
                for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + inQuotes(a);
                fail(where, "unknown field " + inQuotes(key) + " (expected " + list + ")");
            }
    }

    // The caller must have made sure that the field is present: the member is used without a null
    // check.
    const Value& listField(const Value& object, const std::string& where, std::string_view key) const
    {
        const Value* v = object.member(key);
        if (!v->isArray()) fail(where, "field " + inQuotes(key) + ": expected a list, got " + std::string(v->kindName()));
        return *v;
    }

    const Value& objectItem(const Value& item, const std::string& where) const
    {
        if (!item.isObject()) fail(where, "expected an object, got " + std::string(item.kindName()));
        return item;
    }

    // An optional text that is absent comes back empty, but one of the wrong kind fails even when
    // it is optional.
    std::string text(const Value& object, const std::string& where, std::string_view key, bool required = true) const
    {
        const Value* v = object.member(key);
        if (!v) {
            if (required) fail(where, "field " + inQuotes(key) + " is missing");
            return {};
        }
        if (!v->isString()) fail(where, "field " + inQuotes(key) + ": expected text, got " + std::string(v->kindName()));
        return v->asString();
    }

    // Absent gives no value, which lets each caller choose its own default or complain; present
    // but not a number fails.
    std::optional<float> numberField(const Value& object, const std::string& where, std::string_view key) const
    {
        const Value* v = object.member(key);
        if (!v) return std::nullopt;
        if (!v->isNumber()) fail(where, "field " + inQuotes(key) + ": expected a number, got " + std::string(v->kindName()));
        return float(v->asNumber());
    }

    std::optional<bool> flagField(const Value& object, const std::string& where, std::string_view key) const
    {
        const Value* v = object.member(key);
        if (!v) return std::nullopt;
        if (!v->isBool()) fail(where, "field " + inQuotes(key) + ": expected true or false, got " + std::string(v->kindName()));
        return v->asBool();
    }

    std::string nonEmptyName(const Value& object, const std::string& where) const
    {
        std::string name = text(object, where, "name");
        if (name.empty()) fail(where, "field \"name\" is empty");
        return name;
    }

    // A parameter's place in the list is its index from here on, in conditions and in the
    // animators' value lists.
    void readParameters(const Value& list)
    {
        if (!list.isArray()) fail("", "field \"parameters\": expected a list, got " + std::string(list.kindName()));
        for (std::size_t i = 0; i < list.asArray().size(); ++i) {
            std::string where = "parameters[" + std::to_string(i) + "]";
            const Value& item = objectItem(list.asArray()[i], where);
            AnimatorController::Parameter p;
            // The name is read before the other checks so that later messages can carry it, as in
            // parameters[2] "speed".
            p.name = nonEmptyName(item, where);
            where += " " + inQuotes(p.name);
            onlyKeys(item, where, {"name", "type", "default"});
            // Compares with the parameters already stored; the current one is added only at the
            // end of the loop.
            if (out_.findParameter(p.name) >= 0) fail(where, "a second parameter of that name");
            const std::string type = text(item, where, "type");
            const Value* def = item.member("default");
            if (type == "float") {
                p.kind = AnimatorController::ParameterKind::Float;
                p.defaultFloat = numberField(item, where, "default").value_or(0.0f);
            } else if (type == "flag") {
                p.kind = AnimatorController::ParameterKind::Flag;
                p.defaultFlag = flagField(item, where, "default").value_or(false);
            } else if (type == "trigger") {
                p.kind = AnimatorController::ParameterKind::Trigger;
                // Refused even if the default is false, since the mere presence of the field is
                // tested.
                if (def) fail(where, "field \"default\": a trigger starts unset and takes no default");
            } else {
                fail(where, "field \"type\": expected \"float\", \"flag\" or \"trigger\", got " + inQuotes(type));
            }
            out_.parameters_.push_back(std::move(p));
        }
    }

    // Clips are keyed by name in the file but stored in a list, and states refer to them by
    // position in that list.
    void readClips(const Value& clips)
    {
        if (!clips.isObject()) fail("", "field \"clips\": expected an object of clips by name, got " + std::string(clips.kindName()));
        for (const auto& [name, body] : clips.asObject()) {
            const std::string where = "clips " + inQuotes(name);
            if (name.empty()) fail("clips", "a clip with an empty name");
            objectItem(body, where);
            onlyKeys(body, where, {"length", "tracks", "events"});
            AnimatorController::Clip clip;
            clip.name = name;
            // Collects the latest time of any key or event in the clip. It becomes the length if
            // none is given: keys up to 0.8 s and an event at 1.2 s make a clip of 1.2 s.
            float last = 0.0f;
            if (body.member("tracks")) {
                const Value& tracks = listField(body, where, "tracks");
                for (std::size_t t = 0; t < tracks.asArray().size(); ++t)
                    clip.tracks.push_back(readTrack(tracks.asArray()[t], where + ": tracks[" + std::to_string(t) + "]", last));
            }
            if (body.member("events")) {
                const Value& events = listField(body, where, "events");
                for (std::size_t e = 0; e < events.asArray().size(); ++e)
                    clip.events.push_back(readEvent(events.asArray()[e], where + ": events[" + std::to_string(e) + "]", last));
                // Events may stand in any order in the file. Playback fires them in list order, so
                // they are sorted by time, and the stable sort lets events at the same time keep
                // the file's order.
                std::stable_sort(clip.events.begin(), clip.events.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
            }
            if (auto length = numberField(body, where, "length")) {
                // Playback divides by the length and wraps time with it, so zero must not get
                // through.
                if (!(*length > 0.0f)) fail(where, "field \"length\": must be more than 0, got " + number(*length));
                // Only events are held to the given length. Keys may lie beyond it; playback then
                // stops or wraps before reaching them.
                for (const auto& e : clip.events)
                    if (e.time > *length)
                        fail(where, "event " + inQuotes(e.function) + " at " + number(e.time) + " s lies past the clip's length of " + number(*length) + " s");
                clip.length = *length;
            } else {
                // A single key at time 0 is a valid pose but has no duration, so such a clip must
                // state its length.
                if (!(last > 0.0f)) fail(where, "the clip has no length: give \"length\", or a key or event after time 0");
                clip.length = last;
            }
            out_.clips_.push_back(std::move(clip));
        }
    }

    // Reads one track and raises `last` to its latest key time. The path is optional; an empty one
    // means the animator's own object.
    AnimatorController::Track readTrack(const Value& item, const std::string& where, float& last) const
    {
        objectItem(item, where);
        onlyKeys(item, where, {"path", "property", "keys"});
        AnimatorController::Track track;
        track.path = text(item, where, "path", false);
        const std::string property = text(item, where, "property");
        if (property == "position")
            track.property = AnimatorController::Property::Position;
        else if (property == "rotation")
            track.property = AnimatorController::Property::Rotation;
        else if (property == "scale")
            track.property = AnimatorController::Property::Scale;
        else
            fail(where, "field \"property\": expected \"position\", \"rotation\" or \"scale\", got " + inQuotes(property));
        if (!item.member("keys")) fail(where, "field \"keys\" is missing");
        const Value& keys = listField(item, where, "keys");
        // Sampling reads the first and last key without asking whether there are any.
        if (keys.asArray().empty()) fail(where, "field \"keys\": a track needs at least one key");
        for (std::size_t k = 0; k < keys.asArray().size(); ++k) {
            const std::string at = where + ": keys[" + std::to_string(k) + "]";
            const Value& key = objectItem(keys.asArray()[k], at);
            onlyKeys(key, at, {"time", "value"});
            AnimatorController::Key made;
            const auto time = numberField(key, at, "time");
            if (!time) fail(at, "field \"time\" is missing");
            if (*time < 0.0f) fail(at, "field \"time\": must not be negative, got " + number(*time));
            // Sampling searches the keys by time, so they must be in order. Equal times are
            // allowed and make the value jump: keys at 0, 1, 1 and 2 s switch from the second to
            // the third key at 1 s.
            if (!track.keys.empty() && *time < track.keys.back().time)
                fail(at, "field \"time\": keys must be in time order (" + number(*time) + " s comes after " + number(track.keys.back().time) + " s)");
            made.time = *time;
            const Value* value = key.member("value");
            if (!value) fail(at, "field \"value\" is missing");
            if (!value->isArray() || value->asArray().size() != 3) fail(at, "field \"value\": expected a list of 3 numbers");
            for (int i = 0; i < 3; ++i) {
                const Value& n = value->asArray()[std::size_t(i)];
                if (!n.isNumber()) fail(at, "field \"value\": item " + std::to_string(i) + " is not a number");
                made.value[i] = float(n.asNumber());
            }
            last = std::max(last, made.time);
            track.keys.push_back(made);
        }
        return track;
    }

    // Reads one event and raises `last` to its time, so an event after the final key can lengthen
    // a clip that gives no length.
    AnimatorController::Event readEvent(const Value& item, const std::string& where, float& last) const
    {
        objectItem(item, where);
        onlyKeys(item, where, {"time", "function", "int", "float", "text"});
        AnimatorController::Event event;
        const auto time = numberField(item, where, "time");
        if (!time) fail(where, "field \"time\" is missing");
        if (*time < 0.0f) fail(where, "field \"time\": must not be negative, got " + number(*time));
        event.time = *time;
        event.function = text(item, where, "function");
        if (event.function.empty()) fail(where, "field \"function\" is empty");
        int arguments = 0;
        // "int" takes only whole numbers, while "float" takes any number. The kind stored here
        // must suit the operation that receives the event: an int is not converted for a float
        // handler.
        if (const Value* i = item.member("int")) {
            if (!i->isInt()) fail(where, "field \"int\": expected a whole number, got " + std::string(i->kindName()));
            event.argument = int(i->asInt());
            ++arguments;
        }
        if (const Value* f = item.member("float")) {
            if (!f->isNumber()) fail(where, "field \"float\": expected a number, got " + std::string(f->kindName()));
            event.argument = float(f->asNumber());
            ++arguments;
        }
        if (const Value* t = item.member("text")) {
            if (!t->isString()) fail(where, "field \"text\": expected text, got " + std::string(t->kindName()));
            event.argument = t->asString();
            ++arguments;
        }
        // Counted and refused afterwards, because each argument field would otherwise overwrite
        // the one before it.
        if (arguments > 1) fail(where, "an event passes at most one of \"int\", \"float\" and \"text\"");
        last = std::max(last, event.time);
        return event;
    }

    // Needs the clips to be read already, since a clip name is turned into an index here. A state
    // without a clip poses nothing and fires no events; it only waits for a transition.
    void readStates(const Value& list)
    {
        if (!list.isArray() || list.asArray().empty()) fail("", "field \"states\": expected a list of at least one state");
        for (std::size_t i = 0; i < list.asArray().size(); ++i) {
            std::string where = "states[" + std::to_string(i) + "]";
            const Value& item = objectItem(list.asArray()[i], where);
            AnimatorController::State s;
            s.name = nonEmptyName(item, where);
            where += " " + inQuotes(s.name);
            onlyKeys(item, where, {"name", "clip", "speed", "loop"});
            // A state of that name could not be told from the "any" source in a transition.
            if (s.name == "any") fail(where, "\"any\" is reserved for transitions from every state");
            if (out_.findState(s.name) >= 0) fail(where, "a second state of that name");
            if (item.member("clip")) {
                const std::string clip = text(item, where, "clip");
                const auto it = std::find_if(out_.clips_.begin(), out_.clips_.end(), [&](const auto& c) { return c.name == clip; });
                if (it == out_.clips_.end()) fail(where, "field \"clip\": no clip " + inQuotes(clip) + " in \"clips\"");
                s.clip = int(it - out_.clips_.begin());
            }
            s.speed = numberField(item, where, "speed").value_or(1.0f);
            // Time in a state never runs backwards, which event firing depends on. A speed of 0 is
            // allowed and holds the state at its start.
            if (s.speed < 0.0f) fail(where, "field \"speed\": must not be negative, got " + number(s.speed));
            s.loop = flagField(item, where, "loop").value_or(false);
            out_.states_.push_back(std::move(s));
        }
    }

    // File order is kept, because the animator takes the first transition whose conditions hold.
    void readTransitions(const Value& list)
    {
        if (!list.isArray()) fail("", "field \"transitions\": expected a list, got " + std::string(list.kindName()));
        for (std::size_t i = 0; i < list.asArray().size(); ++i) {
            std::string where = "transitions[" + std::to_string(i) + "]";
            const Value& item = objectItem(list.asArray()[i], where);
            onlyKeys(item, where, {"from", "to", "conditions", "exitTime", "duration"});
            AnimatorController::Transition t;
            const std::string from = text(item, where, "from");
            const std::string to = text(item, where, "to");
            where += " (" + from + " -> " + to + ")";
            if (from == "any") {
                t.from = AnimatorController::anyState;
            } else {
                // Names become indexes here, so an unknown state is found on loading and not
                // during play.
                t.from = out_.findState(from);
                if (t.from < 0) fail(where, "field \"from\": no state " + inQuotes(from) + " (or \"any\")");
            }
            t.to = out_.findState(to);
            if (t.to < 0) fail(where, "field \"to\": no state " + inQuotes(to));
            t.exitTime = numberField(item, where, "exitTime");
            // Counted in clip lengths and may exceed 1: on a looping state, 2 means after two full
            // loops.
            if (t.exitTime && *t.exitTime < 0.0f) fail(where, "field \"exitTime\": must not be negative");
            // Without a duration the switch is a hard cut.
            t.duration = numberField(item, where, "duration").value_or(0.0f);
            if (t.duration < 0.0f) fail(where, "field \"duration\": must not be negative");
            if (item.member("conditions")) {
                const Value& conditions = listField(item, where, "conditions");
                for (std::size_t c = 0; c < conditions.asArray().size(); ++c)
                    t.conditions.push_back(readCondition(conditions.asArray()[c], where + ": conditions[" + std::to_string(c) + "]", t));
            }
            // With neither, the transition would hold on every step and its source state would be
            // left at once.
            if (t.conditions.empty() && !t.exitTime) fail(where, "a transition needs \"conditions\", an \"exitTime\", or both");
            out_.transitions_.push_back(std::move(t));
        }
    }

    // Builds one condition and checks that its fields suit the parameter's kind. It also marks the
    // transition `t` when the condition is a trigger, which later allows a transition from any
    // state to restart the state it leads to.
    AnimatorController::Condition readCondition(const Value& item, const std::string& where, AnimatorController::Transition& t) const
    {
        objectItem(item, where);
        onlyKeys(item, where, {"parameter", "is", "greater", "less"});
        const std::string name = text(item, where, "parameter");
        AnimatorController::Condition c;
        c.parameter = out_.findParameter(name);
        if (c.parameter < 0) fail(where, "field \"parameter\": no parameter " + inQuotes(name));
        const auto& p = out_.parameters_[std::size_t(c.parameter)];
        const bool is = item.member("is") != nullptr, greater = item.member("greater") != nullptr, less = item.member("less") != nullptr;
        switch (p.kind) {
        case AnimatorController::ParameterKind::Trigger:
            if (is || greater || less) fail(where, "parameter " + inQuotes(name) + " is a trigger: the condition is that it is set, with no \"is\", \"greater\" or \"less\"");
            c.test = AnimatorController::Test::TriggerSet;
            t.namesTrigger = true;
            break;
        case AnimatorController::ParameterKind::Flag:
            if (!is || greater || less) fail(where, "parameter " + inQuotes(name) + " is a flag: give \"is\": true or false");
            c.test = AnimatorController::Test::FlagIs;
            // Dereferencing is fine because the check above made sure that "is" is present, and a
            // value of another kind fails inside flagField().
            c.flag = *flagField(item, where, "is");
            break;
        case AnimatorController::ParameterKind::Float:
            // The comparison is true when both or neither are given. A range takes two conditions
            // on the same parameter, one "greater" and one "less", as all conditions of a
            // transition must hold.
            if (is || greater == less) fail(where, "parameter " + inQuotes(name) + " is a float: give one of \"greater\" and \"less\"");
            c.test = greater ? AnimatorController::Test::Greater : AnimatorController::Test::Less;
            c.threshold = *numberField(item, where, greater ? "greater" : "less");
            break;
        }
        return c;
    }

    AnimatorController& out_;
    std::string file_;
};

// Builds the controller and hands it out as const, so that many animators can share it. On a
// reading failure it returns null with the reason in `error`; on success `error` is left alone.
std::shared_ptr<const AnimatorController> AnimatorController::fromValue(std::string name, const Value& doc, const std::string& file, std::string& error)
{
    auto made = std::make_shared<AnimatorController>();
    made->name_ = std::move(name);
    made->file_ = file;
    try {
        ControllerReader(*made, file).read(doc);
    } catch (const ReadError& e) {
        error = e.message;
        return nullptr;
    }
    return made;
}

// Gives the position in the list, or -1. The reader also calls it while the list is still growing,
// to find duplicates.
int AnimatorController::findParameter(std::string_view name) const
{
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return int(i);
    return -1;
}

int AnimatorController::findState(std::string_view name) const
{
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

// A state without a clip counts as 1 s long, so its exit time can be given in seconds and nothing
// divides by zero.
float AnimatorController::stateLength(int state) const
{
    const int clip = states_[std::size_t(state)].clip;
    return clip < 0 ? 1.0f : clips_[std::size_t(clip)].length;
}

// Returns each function name once, in alphabetical order. Sorting comes first because std::unique
// only drops equal neighbours.
std::vector<std::string> AnimatorController::eventFunctions() const
{
    std::vector<std::string> names;
    for (const auto& clip : clips_)
        for (const auto& e : clip.events) names.push_back(e.function);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// True the first time a key is seen and false from then on. The set belongs to the controller, so
// it is shared by everyone who plays it, and a newly loaded controller starts with an empty one.
bool AnimatorController::firstWarning(const std::string& key) const { return warned_.insert(key).second; }

Vec3 AnimatorController::Track::sample(float time) const
{
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. The two returns above make sure that there is one and
    // that another key stands before it.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
}

// Library --------------------------------------------------------------------------

AnimatorControllerLibrary& AnimatorControllerLibrary::instance()
{
    // Created on first use and shared by the whole program.
    static AnimatorControllerLibrary library;
    return library;
}

AnimatorControllerLibrary::AnimatorControllerLibrary() : folder_(ContentLibrary::builtInRoot() / "animations") {}

// Setting the same folder keeps what is loaded. A new folder empties the cache, including
// controllers added from text; animators that hold one of them keep it alive.
void AnimatorControllerLibrary::setFolder(std::filesystem::path folder)
{
    if (folder == folder_) return;
    folder_ = std::move(folder);
    loaded_.clear();
}

// Looks in the cache first, so a controller added from text is found without any file. A failed
// load is not remembered, and the next call tries the file again.
std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::find(std::string_view name, std::string& error)
{
    if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
    // Checked before the name becomes part of a file path.
    if (!isSafeContentName(name)) {
        error = "controller name " + inQuotes(name) + " is not a valid content name";
        return nullptr;
    }
    const auto path = folder_ / (std::string(name) + ".json");
    // Binary mode hands the parser the file's bytes unchanged, without line-end conversion.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "unknown animation controller " + inQuotes(name) + " (no file " + path.string() + ")";
        return nullptr;
    }
    std::ostringstream contents;
    contents << in.rdbuf();
    return addFromText(std::string(name), contents.str(), path.string(), error);
}

// Parses and stores a controller, replacing one of the same name. Animators that hold the replaced
// one go on with it until they are given the new one. If parsing or reading fails, the cache stays
// as it was.
std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::addFromText(std::string name, std::string_view text, const std::string& fileLabel, std::string& error)
{
    const auto doc = parseJson(text, fileLabel, error);
    if (!doc) return nullptr;
    auto made = AnimatorController::fromValue(name, *doc, fileLabel, error);
    // The name is moved only here, since fromValue() above still needed its own copy.
    if (made) loaded_[std::move(name)] = made;
    return made;
}

// Lists files in the folder itself, not in subfolders, without opening them, so a listed name may
// still fail to load. Controllers added only from text do not appear.
std::vector<std::string> AnimatorControllerLibrary::names() const
{
    std::vector<std::string> found;
    std::error_code ec;
    // With the error code, a folder that does not exist gives an empty list and no exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") found.push_back(entry.path().stem().string());
    std::sort(found.begin(), found.end());
    return found;
}

// Makes the next find() read the files again. Controllers in use live on through their shared
// pointers.
void AnimatorControllerLibrary::clear() { loaded_.clear(); }

} // namespace cd
