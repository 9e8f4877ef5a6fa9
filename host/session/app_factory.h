#pragma once
// What the game gives the hosts: its application object and the scenes that
// can be opened by name. The hosts call these; the game defines them.
#include <memory>

#include "engine/director/application.h"

namespace fb {

// A new application, not yet launched.
std::unique_ptr<eng::Application> makeApplication();

// Adds every scene the game can open by its layer's class name to
// eng::SceneRegistry. Called by the hosts before launch; may run more than once.
void registerScenes();

}  // namespace fb
