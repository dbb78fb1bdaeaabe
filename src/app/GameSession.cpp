/*
 * Prepares the process-wide libraries from one content folder, stopping at the first load that
 * reports an error, and builds the systems that serve one world.
 */
#include "app/GameSession.h"

#include "app/GameComponents.h"
#include "platform/anim/AnimatorController.h"
#include "platform/packages/Translations.h"
#include "platform/render/Material.h"
#include "platform/scene/ContentLibrary.h"

namespace cd {

std::optional<std::string> prepareContent(ContentLibrary& content)
{
    registerGameComponents();
    AnimatorControllerLibrary::instance().setFolder(content.root() / "animations");
    if (auto error = content.loadBuildList()) return error;
    if (auto error = TranslationLibrary::instance().loadFrom(content.root())) return error;
    return MaterialLibrary::instance().loadFrom(content.root());
}

// The sound backend passes on to audio, which is built last and so destroyed first.
GameSystems::GameSystems(World& world, std::unique_ptr<AudioBackend> sound)
    : ui(world), input(world), physics(world), animation(world), audio(world, std::move(sound))
{
}

} // namespace cd
