#pragma once
// The host may ask for another first scene (the headless host's --start). The
// application builds its first scene through firstScene(), so that the scene
// it would normally open is then never made.
#include <functional>
#include <string>

namespace eng {
class Scene;
}

namespace fb {

// The scene the host asked for, made from eng::SceneRegistry, or else
// gameFirstScene(). Only the first call after a request honours it.
eng::Scene* firstScene(const std::function<eng::Scene*()>& gameFirstScene);

// Host side. An empty name clears the request.
void requestStartScene(const std::string& name);
// True while a request is set and firstScene() has not taken it yet.
bool startSceneRequestPending();
const std::string& requestedStartScene();

}  // namespace fb
