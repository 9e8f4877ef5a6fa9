// The process-wide values of the game, back to what a fresh process has.
#include "game/app/app_globals.h"
#include "game/bridge/host_bridge.h"
#include "game/bridge/main_loop_queue.h"
#include "game/kit/level_globals.h"
#include "game/kit/level_scene.h"
#include "game/kit/multi_language.h"
#include "host/session/app_factory.h"

namespace fb {

void resetRunState() {
    // A scene opened without the start-up still finds the design size.
    My_ScreenSize = eng::Size(1024, 768);
    music = 1;
    effects = 1;
    ScalePixels.store(100.0f);
    IsScaleWithAnimation.store(false);
    isSharing.store(false);
    which_level = 0;
    issettingverticle = false;
    LanguageID = 10;
    clearMainLoopQueue();
}

}  // namespace fb
