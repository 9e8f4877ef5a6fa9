/*
 * Small value types for layout and hit tests that own nothing: Rect is built from a Vec2 and a
 * Size, and Affine carries Vec2 points from one space to another. Equality is exact float
 * comparison with no tolerance, so results of arithmetic can differ where they look equal.
 * Transforms combine by multiplication with the one applied last on the left.
 */
#pragma once
// Points, sizes, rectangles and 2D affine transforms in design units (y up).
#include <cmath>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    // Negative sizes count as empty too, so such a box contains and meets nothing.
    bool empty() const { return size.width <= 0 || size.height <= 0; }

    // Edges count as inside; a box without area contains nothing.
    bool containsPoint(Vec2 p) const {
        return !empty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Touching edges count as meeting; a box without area meets nothing.
    bool intersectsRect(const Rect& o) const {
        // The boxes miss each other only if one lies strictly past the other on some axis. Spans
        // 0..10 and 10..20 meet, because 10 < 10 is false.
        return !empty() && !o.empty() &&
               !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine identity() { return {}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this applied after o: (this * o)(p) = this(o(p))
    Affine operator*(const Affine& o) const {
        // Only the translation column picks up tx and ty. A scale by 2 times a move by (5, 0)
        // gives tx = 2*5 + 0 = 10: the move comes first and is then scaled.
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // NaN passes the test against zero, so the isfinite check is what rejects it.
    bool invertible() const { return determinant() != 0.0f && std::isfinite(determinant()); }
    // Callers check invertible() first; a singular transform gives identity.
    Affine inverted() const {
        float det = determinant();
        if (det == 0.0f || !std::isfinite(det)) return identity();
        float inv = 1.0f / det;
        // With a = d = 2, b = c = 0 and tx = 10, det is 4 and inv 0.25, so the new a is 0.5 and
        // the new tx is (0 - 2*10) * 0.25 = -5. The point x = 10 then maps back to 0.
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
    Rect applyRect(const Rect& r) const;
};

}  // namespace eng
