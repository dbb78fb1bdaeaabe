/*
 * Sets the world's target frame rate once, at component start.
 */
#include "shell/FrameCap.h"

#include "platform/engine/World.h"

namespace cd {

void FrameCap::start() { world().time().setTargetFrameRate(targetFrameRate); }

} // namespace cd
