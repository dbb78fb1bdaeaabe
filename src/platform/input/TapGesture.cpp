#include "platform/input/TapGesture.h"

namespace cd {

int TapGesture::addListener(Listener listener)
{
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void TapGesture::removeListener(int id)
{
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void TapGesture::offer(Vec2 viewportPoint, double heldSeconds, float travel)
{
    if (heldSeconds > double(maxSeconds) || travel > maxMovement) return;
    // A listener may remove itself or add another: walk a copy.
    const auto snapshot = listeners_;
    for (const auto& [id, listener] : snapshot) listener(viewportPoint);
}

} // namespace cd
