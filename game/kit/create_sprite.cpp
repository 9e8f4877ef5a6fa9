#include "game/kit/create_sprite.h"

#include "engine/nodes/layer.h"
#include "engine/platform/log.h"

namespace {
// The design space is fitted exactly to the screen, so both factors are 1.
constexpr float kDesignScaleX = 1;
constexpr float kDesignScaleY = 1;
}  // namespace

eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y, int z) {
    if (!parent) {
        // An unowned sprite would be freed at the end of the frame under the caller.
        eng::logf("createSprite: no parent for %s", file.c_str());
        return nullptr;
    }
    eng::Sprite* sprite = eng::Sprite::create(file);
    sprite->setPosition(x, y);
    if (dynamic_cast<eng::Layer*>(parent)) sprite->setScale(kDesignScaleX, kDesignScaleY);
    parent->addChild(sprite, z);
    return sprite;
}
