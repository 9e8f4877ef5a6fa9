/*
 * Turns a percentage into a polygon in the sprite's unit square and draws that part of the
 * picture. unitOutline does the geometry for both shapes; shownOutline scales its result to the
 * content size, while draw scales the same points for position and passes them through uvAt for
 * texture coordinates. The sprite supplies texture, rectangle, flips, colour, opacity and blend
 * mode, so nothing is drawn until it has been set and has a texture.
 */
#include "engine/nodes/progress_timer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

// Clockwise from twelve o'clock, in [0, 2 pi).
float clockAngle(Vec2 from, Vec2 to) {
    // atan2 takes x first here, which measures from straight up and clockwise: a point to the
    // right gives pi/2, one to the left gives -pi/2 and is lifted to 3 pi/2.
    float a = std::atan2(to.x - from.x, to.y - from.y);
    return a < 0 ? a + kTwoPi : a;
}

// Where the ray from `m` at clock angle `a` leaves the unit square.
Vec2 rimPoint(Vec2 m, float a) {
    Vec2 d(std::sin(a), std::cos(a));
    float t = 1e30f;
    // The nearest side the ray runs towards wins. A component close to zero is skipped, since its
    // division would blow up. From (0.5, 0.5) at pi/2 the direction is (1, 0), t is 0.5 and the
    // result (1, 0.5).
    if (d.x > 1e-7f) t = std::min(t, (1 - m.x) / d.x);
    if (d.x < -1e-7f) t = std::min(t, -m.x / d.x);
    if (d.y > 1e-7f) t = std::min(t, (1 - m.y) / d.y);
    if (d.y < -1e-7f) t = std::min(t, -m.y / d.y);
    return {clamp01(m.x + d.x * t), clamp01(m.y + d.y * t)};
}

}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }
ProgressTimer::~ProgressTimer() = default;

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = make<ProgressTimer>();
    timer->setSprite(sprite);
    return timer;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    // The size is copied at this moment, so a later change of the sprite's rectangle shows here
    // only after another setSprite. Null leaves an empty size.
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percent) {
    percentage_ = std::isnan(percent) ? 0.0f : std::min(100.0f, std::max(0.0f, percent));
}

void ProgressTimer::setMidpoint(Vec2 m) { midpoint_ = {clamp01(m.x), clamp01(m.y)}; }

void ProgressTimer::setColor(const Color3B& c) {
    Node::setColor(c);
    if (sprite_) sprite_->setColor(c);
}

void ProgressTimer::setOpacity(uint8_t o) {
    Node::setOpacity(o);
    if (sprite_) sprite_->setOpacity(o);
}

std::vector<Vec2> ProgressTimer::unitOutline() const {
    float alpha = percentage_ / 100.0f;
    if (alpha <= 0) return {};
    if (type_ == Type::Bar) {
        Vec2 m = midpoint_;
        if (reverse_) {
            // Only axes that grow are mirrored; an axis with rate 0 is filled whole wherever the
            // midpoint lies.
            if (barChangeRate_.x != 0) m.x = 1 - m.x;
            if (barChangeRate_.y != 0) m.y = 1 - m.y;
        }
        // The shown extent per axis: all of it where the rate is 0, alpha of it where it is 1.
        Vec2 extent(1 - barChangeRate_.x + barChangeRate_.x * alpha, 1 - barChangeRate_.y + barChangeRate_.y * alpha);
        extent = {clamp01(extent.x), clamp01(extent.y)};
        // Places the box so that the midpoint divides it in the same ratio as it divides the
        // square, which keeps it inside. With m.x 0.5, rate 1 and 40 %, the extent is 0.4 and the
        // bar runs from 0.3 to 0.7.
        Vec2 lo(m.x * (1 - extent.x), m.y * (1 - extent.y));
        Vec2 hi = lo + extent;
        return {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    }
    // Radial: worked clockwise; a reverse sweep is the mirror image of a clockwise one.
    Vec2 m = reverse_ ? Vec2(1 - midpoint_.x, midpoint_.y) : midpoint_;
    float sweep = alpha * kTwoPi;
    // The outline starts with the centre and the point straight above it, then takes each corner
    // the sweep has passed. From the middle at 50 % that adds (1, 1) and (1, 0) and ends at (0.5,
    // 0).
    std::vector<Vec2> outline{m, {m.x, 1}};
    const Vec2 corners[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};  // clockwise from the upper right
    for (const Vec2& c : corners) {
        float a = clockAngle(m, c);
        if (c.x == 0 && c.y == 1 && a == 0) a = kTwoPi;  // upper left straight above the centre: last
        if (a < sweep) outline.push_back(c);
    }
    // A full sweep ends exactly on its starting point, without rounding from the sine and cosine.
    outline.push_back(alpha >= 1 ? Vec2(m.x, 1) : rimPoint(m, sweep));
    if (reverse_) {
        // Mirroring also brings the centre back to midpoint_, which was mirrored above.
        for (Vec2& p : outline) p.x = 1 - p.x;
    }
    return outline;
}

std::vector<Vec2> ProgressTimer::shownOutline() const {
    std::vector<Vec2> outline = unitOutline();
    for (Vec2& p : outline) p = {p.x * contentSize_.width, p.y * contentSize_.height};
    return outline;
}

// The caller must have checked that the sprite and its texture exist. Flips mirror the picture
// inside the outline, not the outline itself.
Vec2 ProgressTimer::uvAt(Vec2 unit) const {
    Texture2D* t = sprite_->getTexture();
    const Rect& r = sprite_->getTextureRect();
    float u = sprite_->isFlipX() ? 1 - unit.x : unit.x;
    float v = sprite_->isFlipY() ? unit.y : 1 - unit.y;  // texture rows run from the top
    float w = std::max(1, t->pixelsWide()), h = std::max(1, t->pixelsHigh());
    return {(r.origin.x + u * r.size.width) / w, (r.origin.y + v * r.size.height) / h};
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world) {
    if (!sprite_ || !sprite_->getTexture()) return;
    std::vector<Vec2> outline = unitOutline();
    if (outline.size() < 3) return;
    Color4B colour{sprite_->getColor().r, sprite_->getColor().g, sprite_->getColor().b, sprite_->getOpacity()};
    auto vertex = [&](Vec2 unit) {
        Vec2 local(unit.x * contentSize_.width, unit.y * contentSize_.height);
        return QuadVertex{world.apply(local), uvAt(unit), colour};
    };
    vertices_.clear();
    if (type_ == Type::Bar) {
        for (const Vec2& p : outline) vertices_.push_back(vertex(p));
    } else {
        // A fan from the centre, one triangle per quad (its last corner doubled).
        for (size_t i = 1; i + 1 < outline.size(); ++i) {
            vertices_.push_back(vertex(outline[0]));
            vertices_.push_back(vertex(outline[i]));
            vertices_.push_back(vertex(outline[i + 1]));
            vertices_.push_back(vertex(outline[i + 1]));
        }
    }
    renderer.drawQuads(sprite_->getTexture(), vertices_.data(), vertices_.size() / 4, sprite_->blendMode());
}

}  // namespace eng
