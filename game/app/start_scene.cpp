// The host's request for another first scene (host/session/start_scene.h). It
// lives with the game, which asks for it as it runs its first scene.
#include "host/session/start_scene.h"

#include "engine/director/application.h"

namespace fb {

namespace {
struct StartRequest {
    std::string name;
    bool pending = false;
};

StartRequest& request() {
    static StartRequest r;
    return r;
}
}  // namespace

eng::Scene* firstScene(const std::function<eng::Scene*()>& gameFirstScene) {
    StartRequest& r = request();
    if (r.pending) {
        r.pending = false;
        if (eng::Scene* scene = eng::SceneRegistry::shared().create(r.name)) return scene;
    }
    return gameFirstScene ? gameFirstScene() : nullptr;
}

void requestStartScene(const std::string& name) {
    request().name = name;
    request().pending = !name.empty();
}

bool startSceneRequestPending() { return request().pending; }

const std::string& requestedStartScene() { return request().name; }

}  // namespace fb
