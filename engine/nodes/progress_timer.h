#pragma once
// A sprite shown in part: a radial sweep clockwise from twelve o'clock around
// the midpoint, or a bar that grows from the midpoint along the axes whose
// change rate is 1. Placed by its centre like the sprite; its content size is
// the sprite's.
#include <vector>

#include "engine/actions/progress_target.h"
#include "engine/base/ref.h"
#include "engine/nodes/node.h"
#include "engine/nodes/sprite.h"
#include "engine/render/renderer.h"

namespace eng {

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { Radial, Bar };

    ProgressTimer();
    ~ProgressTimer() override;
    static ProgressTimer* create(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    Type getType() const { return type_; }
    void setType(Type t) { type_ = t; }
    // 0 to 100; values outside are clamped.
    float getPercentage() const { return percentage_; }
    float percentage() const override { return percentage_; }
    void setPercentage(float percent) override;

    // In the sprite's unit square (0..1 each way, y up): the radial centre, or where the bar grows from.
    Vec2 getMidpoint() const { return midpoint_; }
    void setMidpoint(Vec2 m);
    // Bar only: 1 on an axis the bar grows along, 0 on an axis it always fills.
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    void setBarChangeRate(Vec2 rate) { barChangeRate_ = rate; }
    // Radial: anticlockwise. Bar: grows from the opposite side.
    bool isReverseDirection() const { return reverse_; }
    void setReverseDirection(bool r) { reverse_ = r; }

    // Colour and opacity go to the sprite, which is what is drawn.
    void setColor(const Color3B& c) override;
    void setOpacity(uint8_t o) override;

    // The shown part as a polygon in the node's space (radial: the centre, then the
    // rim clockwise; bar: the four corners from the lower left). Empty at 0 %.
    std::vector<Vec2> shownOutline() const;

    void draw(Renderer& renderer, const Affine& world) override;

private:
    std::vector<Vec2> unitOutline() const;
    Vec2 uvAt(Vec2 unit) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
    std::vector<QuadVertex> vertices_;  // reused between frames
};

}  // namespace eng
