// The game's application and every scene a host can open by its layer's class name.
#include <memory>

#include "engine/director/application.h"
#include "game/app/app_delegate.h"
#include "game/app/character_seletion.h"
#include "game/app/level_screen.h"
#include "game/app/mainscreen.h"
#include "game/levels/garage/ph10_truck_repairing.h"
#include "game/levels/garage/ph3_wash_view.h"
#include "game/levels/rescue/ph11_jungle_view.h"
#include "game/levels/rescue/ph12_cat_saving.h"
#include "game/levels/rescue/ph12_kite_saving.h"
#include "game/levels/rescue/ph9_building_view.h"
#include "game/levels/road/ph5_wood_on_road.h"
#include "game/levels/road/ph6_rock_on_road.h"
#include "game/levels/road/ph8_truck_view.h"
#include "game/levels/station/ph1_dressup.h"
#include "game/levels/station/ph2_waterfilling.h"
#include "game/levels/station/ph3_petrol_filling.h"
#include "game/levels/station/ph4_paint_view.h"
#include "game/levels/training/ph7_fill_bucket.h"
#include "game/levels/training/ph7_house_save.h"
#include "game/levels/training/ph7_lost_and_found.h"
#include "host/session/app_factory.h"

namespace {

// Ties a name to the static factory of a scene. The table holds only function addresses, so
// filling it creates no scene: that happens when the pointer is called. A factory listed here must
// take no arguments and return an eng::Scene*.
struct NamedScene {
    const char* name;  // the scene's layer class, as the event log names it
    eng::Scene* (*make)();
};

// One row per scene.
const NamedScene kScenes[] = {
    {"Mainscreen", &Mainscreen::scene},
    {"character_seletion", &character_seletion::scene},
    {"level_screen", &level_screen::scene},
    {"Ph1_dressup", &Ph1_dressup::scene},
    {"ph2_waterfilling", &ph2_waterfilling::scene},
    {"Ph3_PetrolFilling", &Ph3_PetrolFilling::scene},
    {"ph4_paint_view", &ph4_paint_view::scene},
    {"Ph5_WoodOnRoad", &Ph5_WoodOnRoad::scene},
    {"Ph6_RockOnRoad", &Ph6_RockOnRoad::scene},
    {"ph8_truckView", &ph8_truckView::scene},
    {"ph9_buildingView", &ph9_buildingView::scene},
    {"ph11_jungleView", &ph11_jungleView::scene},
    {"Ph12_Kite_Saving", &Ph12_Kite_Saving::scene},
    {"Ph12_Cat_Saving", &Ph12_Cat_Saving::scene},
    {"Ph7_Fill_Bucket", &Ph7_Fill_Bucket::scene},
    {"ph7_House_Save", &ph7_House_Save::scene},
    {"ph7_lost_and_found", &ph7_lost_and_found::scene},
    {"ph3_wash_view", &ph3_wash_view::scene},
    {"Ph10_TruckRepairing", &Ph10_TruckRepairing::scene},
};

}  // namespace

namespace fb {

// The caller owns the application through the unique_ptr, and each call makes a fresh AppDelegate.
std::unique_ptr<eng::Application> makeApplication() { return std::make_unique<AppDelegate>(); }

// Fills the shared registry that firstScene searches when a start scene has been requested. A
// pending request for "Mainscreen" thus ends in Mainscreen::scene. When the registry yields null
// for a name, firstScene goes on to the game's own first scene, so the rows must be in place
// before a request is taken up.
void registerScenes() {
    for (const NamedScene& scene : kScenes) eng::SceneRegistry::shared().add(scene.name, scene.make);
}

}  // namespace fb
