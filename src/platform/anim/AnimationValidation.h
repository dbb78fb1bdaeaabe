#pragma once

#include <string>
#include <vector>

namespace cd {

class AnimatorController;
class GameObject;

// What is wrong with the events of `controller` played on `object`: one line for every
// event whose function no component on the object declares as an operation, or declares
// taking another kind of argument. Empty when every event has a receiver.
std::vector<std::string> missingEventReceivers(const GameObject& object, const AnimatorController& controller);

// The same for every Animator with a controller on `root` and the objects below it
// (active or not), each line starting with the object's path from `root`.
std::vector<std::string> validateAnimationEvents(const GameObject& root);

} // namespace cd
