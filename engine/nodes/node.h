#pragma once
// The scene-graph node: transform, children, z-order, tag, opacity and colour,
// and the node's share of the scheduler and the action manager.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"

namespace eng {

class Action;
class Renderer;

// A timer key: timers are identified by (node, key). Member functions make
// their own key, so that scheduling the same member function twice finds the
// same timer.
using TimerKey = std::string;

template <class T>
TimerKey timerKeyOf(void (T::*fn)(float)) {
    std::string key(sizeof(fn) + 1, '\0');
    key[0] = '@';
    std::memcpy(&key[1], &fn, sizeof(fn));
    return key;
}

class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Node();
    ~Node() override;
    static Node* create();

    // --- transform ---------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    const Vec2& getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    // Layers and scenes are placed by their lower-left corner; the anchor is then only a pivot.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }
    void ignoreAnchorPointForPosition(bool v) { ignoreAnchorForPosition_ = v; }

    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }

    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { rotation_ = degrees; }

    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s) { contentSize_ = s; }

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }

    // Own opacity and colour: not passed down to children.
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c) { color_ = c; }

    // Parent-space transform of this node's content (anchor, position, scale, rotation).
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    // The content rectangle in the node's own space: (0, 0, content size) unless
    // the node's drawing sits around its origin (skeletons stand on their feet).
    virtual Rect localContentRect() const { return Rect(0, 0, contentSize_.width, contentSize_.height); }
    // The axis-aligned box, in the parent's space, of the content rectangle under the transform.
    Rect getBoundingBox() const;

    Vec2 convertToWorldSpace(const Vec2& p) const;
    // NaN coordinates when a node on the way is scaled to 0: such a point hits nothing.
    Vec2 convertToNodeSpace(const Vec2& world) const;
    bool tryConvertToNodeSpace(const Vec2& world, Vec2* out) const;

    // --- tree ----------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int z);
    // Children in drawing order: by z, ties in the order they were added.
    std::vector<Node*> sortedChildren() const;

    int getZOrder() const { return zOrder_; }
    void setZOrder(int z);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    uint64_t orderOfArrival() const { return orderOfArrival_; }

    // Scene this node belongs to, if it is on a stage.
    bool isRunning() const { return running_; }

    // --- stage -----------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops every action and timer of this node and its subtree.
    virtual void cleanup();

    // --- actions -----------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned numberOfRunningActions() const;

    // --- timers ------------------------------------------------------------
    using TimerCallback = std::function<void(float)>;
    void schedule(const TimerKey& key, TimerCallback cb, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(const TimerKey& key, TimerCallback cb, float delay);
    void unschedule(const TimerKey& key);
    bool isScheduled(const TimerKey& key) const;
    void unscheduleAllSelectors();

    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0, unsigned repeat = kRepeatForever, float delay = 0) {
        T* self = static_cast<T*>(this);
        schedule(
            timerKeyOf(fn), [self, fn](float dt) { (self->*fn)(dt); }, interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce(
            timerKeyOf(fn), [self, fn](float dt) { (self->*fn)(dt); }, delay);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        unschedule(timerKeyOf(fn));
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return isScheduled(timerKeyOf(fn));
    }

    // Per-frame update(dt), run after the actions and before the timers.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing -----------------------------------------------------------
    // Draws this node's own content; children are drawn by visit().
    virtual void draw(Renderer& renderer, const Affine& world) {}
    virtual void visit(Renderer& renderer, const Affine& parentWorld);

    // The node's class name without namespaces, for logs and the headless event log.
    virtual std::string className() const;

protected:
    Vec2 position_;
    Vec2 anchor_;
    bool ignoreAnchorForPosition_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    Size contentSize_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;

private:
    void detachChild(Node* child, size_t index, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int zOrder_ = 0;
    int tag_ = kInvalidTag;
    uint64_t orderOfArrival_ = 0;
    bool running_ = false;
    // Timers and actions added while paused (off stage, or paused by hand) wait too.
    bool paused_ = true;
};

}  // namespace eng
