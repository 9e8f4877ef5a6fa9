#pragma once
// What the game gives the hosts: its application object, the scenes that can
// be opened by name, and a fresh start of its process-wide values. The hosts
// call these; the game defines them.
#include <memory>

#include "engine/director/application.h"

namespace fb {

// A new application, not yet launched.
std::unique_ptr<eng::Application> makeApplication();

// Adds every scene the game can open by its layer's class name to
// eng::SceneRegistry. Called by the hosts before launch; may run more than once.
void registerScenes();

// Puts the game's process-wide values (sound switches, host-written values,
// work queued by the host) back to their start values, so that every run in
// one process starts like a fresh one. Called by the hosts before each run.
void resetRunState();

}  // namespace fb
