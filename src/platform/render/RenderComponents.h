#pragma once

namespace cd {

// Makes MeshRenderer, Camera, DirectionalLight, Environment and ParticleSystem known to
// scene files. Call before content loads.
void registerRenderComponents();

} // namespace cd
