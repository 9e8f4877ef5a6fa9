#pragma once
// The application object: start, background and foreground of the game.
#include "engine/director/application.h"

class AppDelegate : public eng::Application {
public:
    // Design space, music, the settings written at every start (and those of
    // the first start only), the frame interval, then the title scene.
    bool applicationDidFinishLaunching() override;
    // Stops the animation and silences music and effects.
    void applicationDidEnterBackground() override;
    // Restarts the animation; each volume comes back only if its switch is on.
    void applicationWillEnterForeground() override;
};
