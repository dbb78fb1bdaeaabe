/*
 * Checks that the events of animation clips can reach an operation on the object that plays them,
 * and describes each failure in a line of text. The tree walk visits an object and its children,
 * runs the check for every animator that has a controller, and puts the object's path before each
 * line. Nothing is called or changed; operations are looked up through the class registry.
 */
#include "platform/anim/AnimationValidation.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/scene/ClassInfo.h"

#include <algorithm>
#include <cstdio>

namespace cd {

namespace {

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// As invokeOperation matches: a handler without an argument takes any event.
bool accepts(ArgKind handler, ArgKind event) { return handler == ArgKind::None || handler == event; }

void visit(const GameObject& object, const std::string& path, std::vector<std::string>& out)
{
    for (const Animator* animator : object.getComponents<Animator>()) {
        if (!animator->controller()) continue;
        for (std::string& line : missingEventReceivers(object, *animator->controller())) out.push_back(inQuotes(path) + ": " + line);
    }
    for (std::size_t i = 0; i < object.childCount(); ++i) {
        const GameObject& child = object.child(i);
        visit(child, path + "/" + child.name(), out);
    }
}

} // namespace

// Looks only at components on the object itself, not on its children. One component that accepts
// the event is enough; sameName remembers an operation with the right name but another argument
// kind, so that the message can tell a wrong argument from a missing operation.
std::vector<std::string> missingEventReceivers(const GameObject& object, const AnimatorController& controller)
{
    std::vector<std::string> problems;
    std::vector<std::string> reported;
    for (const auto& clip : controller.clips()) {
        for (const auto& event : clip.events) {
            const ArgKind passes = argKindOf(event.argument);
            const OperationInfo* sameName = nullptr;
            bool received = false;
            for (const auto& component : object.components()) {
                const ClassInfo* info = ComponentRegistry::instance().find(*component);
                const OperationInfo* op = info ? info->operation(event.function) : nullptr;
                if (!op) continue;
                sameName = op;
                if (accepts(op->arg, passes)) received = true;
            }
            if (received) continue;
            // One line per clip and function: a footstep event at 0.2 and 0.6 s is reported once,
            // with the first time. The line break keeps the two names apart in the key.
            const std::string key = clip.name + "\n" + event.function;
            if (std::find(reported.begin(), reported.end(), key) != reported.end()) continue;
            reported.push_back(key);
            char at[32];
            std::snprintf(at, sizeof at, "%g", double(event.time));
            std::string line = "controller " + inQuotes(controller.name()) + " (" + controller.file() + "), clip " + inQuotes(clip.name) + ", event " +
                               inQuotes(event.function) + " at " + at + " s: ";
            if (sameName)
                line += "the operation " + inQuotes(event.function) + " on this object takes " + argKindName(sameName->arg) + ", but the event passes " + argKindName(passes);
            else
                line += "no component on this object has an operation " + inQuotes(event.function);
            problems.push_back(std::move(line));
        }
    }
    return problems;
}

std::vector<std::string> validateAnimationEvents(const GameObject& root)
{
    std::vector<std::string> out;
    visit(root, root.name(), out);
    return out;
}

} // namespace cd
