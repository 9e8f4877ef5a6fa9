#include "game/kit/banner_squeeze.h"

#include <cmath>

#include "engine/actions/interval.h"
#include "game/bridge/host_bridge.h"

namespace {

// The pivot that stays in place for this value.
void anchorFor(eng::Node* layer, float percent) {
    layer->setAnchorPoint(percent < 0 ? eng::Vec2(0.5f, 0) : eng::Vec2(0.5f, 1));
}

}  // namespace

void squeezeForBannerNow(eng::Node* layer) {
    if (!layer) return;
    float percent = ScalePixels.load();
    anchorFor(layer, percent);
    layer->setScaleY(std::fabs(percent) / 100);
    IsScaleWithAnimation.store(false);
}

bool followBannerSqueeze(eng::Node* layer) {
    if (!layer) return false;
    // Cleared before the value is read: a value the host sends meanwhile sets
    // the flag again and is applied next frame instead of being lost.
    if (!IsScaleWithAnimation.exchange(false)) return false;
    float percent = ScalePixels.load();
    anchorFor(layer, percent);
    layer->runAction(eng::ScaleTo::create(kBannerSqueezeSeconds, 1.0f, std::fabs(percent) / 100));
    return true;
}
