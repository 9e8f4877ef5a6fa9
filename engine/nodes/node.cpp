/*
 * Implements the node tree: placement, ownership of children, stage events, timers and drawing. A
 * parent holds a reference to each child, while a child points back without one. Entering and
 * leaving the stage run down the tree and resume or pause each node's timers and actions, which
 * live in the director's scheduler and action manager. Each frame's visit multiplies transforms
 * downwards and draws in z order.
 */
#include "engine/nodes/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <typeinfo>

#include "engine/actions/action.h"
#include "engine/actions/action_manager.h"
#include "engine/director/director.h"
#include "engine/scheduler/scheduler.h"

namespace eng {

namespace {
// Shared by all nodes and only ever rising, so among siblings a later addition has the higher
// number.
uint64_t nextArrival = 1;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}  // namespace

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        // A child that someone else still holds would otherwise keep a pointer to a destroyed
        // parent.
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() { return make<Node>(); }

std::string Node::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. If it fails, the raw type
    // name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Keeps what follows the last "::", so "eng::LayerColor" becomes "LayerColor".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// --- transform -------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    Vec2 ap(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    double rad = rotation_ * kDegToRad;
    float cs = static_cast<float>(std::cos(rad));
    float sn = static_cast<float>(std::sin(rad));
    // Clockwise rotation in a y-up space, after scaling.
    Affine rs{cs * scaleX_, -sn * scaleX_, sn * scaleY_, cs * scaleY_, 0, 0};
    Vec2 placed = rs.apply(Vec2(-ap.x, -ap.y));
    // Unrotated and unscaled, a 200 by 100 node with a centre anchor at position (0, 0) has ap
    // (100, 50) and placed (-100, -50). When the anchor is ignored the origin is (100, 50) and the
    // translation (0, 0), so the lower-left corner sits at the position; otherwise the translation
    // is (-100, -50) and the centre sits there.
    Vec2 origin = ignoreAnchorForPosition_ ? position_ + ap : position_;
    rs.tx = placed.x + origin.x;
    rs.ty = placed.y + origin.y;
    return rs;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each parent goes on the left, so the node's own transform is applied first and the root's
    // last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const { return nodeToParentTransform().applyRect(localContentRect()); }

Vec2 Node::convertToWorldSpace(const Vec2& p) const { return nodeToWorldTransform().apply(p); }

bool Node::tryConvertToNodeSpace(const Vec2& world, Vec2* out) const {
    Affine t = nodeToWorldTransform();
    // A zero scale anywhere up the chain flattens the space and leaves no inverse; out is then
    // untouched.
    if (!t.invertible()) return false;
    *out = t.inverted().apply(world);
    return true;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    Vec2 out;
    if (tryConvertToNodeSpace(world, &out)) return out;
    // NaN marks the failure, and ordered comparisons with it are false. Use tryConvertToNodeSpace
    // to test for it directly.
    float nan = std::numeric_limits<float>::quiet_NaN();
    return {nan, nan};
}

// --- tree ------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int z) { addChild(child, z, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int z, int tag) {
    // A child that already has a parent is ignored, not moved: remove it from the old parent
    // first.
    if (!child || child == this || child->parent_) return;
    child->retain();
    child->parent_ = this;
    child->zOrder_ = z;
    child->tag_ = tag;
    child->orderOfArrival_ = nextArrival++;
    children_.push_back(child);
    // The child is fully linked by now, so its onEnter can use its parent and siblings. Off stage,
    // these calls wait until this node enters.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// The order matters: the child leaves the stage while still linked to its parent, and the release
// comes last because it may destroy the child. Without cleanup its timers and actions stay, paused
// by onExit, and resume if it enters again.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Rereads the list on every turn, and takes from the back so that no other child has to shift.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), children_.size() - 1, cleanup);
}

// Only the number changes; the list keeps its order and visit sorts when it needs to.
void Node::reorderChild(Node* child, int z) {
    if (child && child->parent_ == this) child->zOrder_ = z;
}

void Node::setZOrder(int z) { zOrder_ = z; }

namespace {
bool drawsBefore(const Node* a, const Node* b) {
    // Lower z first, then earlier arrival, so of two equal siblings the later one is drawn on top.
    if (a->getZOrder() != b->getZOrder()) return a->getZOrder() < b->getZOrder();
    return a->orderOfArrival() < b->orderOfArrival();
}
}  // namespace

std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> sorted = children_;
    std::stable_sort(sorted.begin(), sorted.end(), drawsBefore);
    return sorted;
}

// --- stage -------------------------------------------------------------------

namespace {
// Children can be added or removed by the callbacks: walk a retained snapshot.
template <class F>
void forEachChild(const std::vector<Node*>& children, F f) {
    std::vector<Node*> snapshot = children;
    // All are retained before the first call, since one child's callback may remove a sibling
    // further on.
    for (Node* c : snapshot) c->retain();
    for (Node* c : snapshot) f(c);
    for (Node* c : snapshot) c->release();
}
}  // namespace

void Node::onEnter() {
    // Set before the walk, so a child added by a callback is entered by addChild at once. The
    // running_ test below then keeps a child from being entered twice, and the parent_ test skips
    // those removed meanwhile.
    running_ = true;
    resumeSchedulerAndActions();
    forEachChild(children_, [this](Node* c) {
        if (c->parent_ == this && !c->running_) c->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    forEachChild(children_, [this](Node* c) {
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChild(children_, [this](Node* c) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children leave, so that a child added by one of their callbacks is not
    // entered.
    running_ = false;
    forEachChild(children_, [this](Node* c) {
        if (c->parent_ == this && c->running_) c->onExit();
    });
}

// Removes the timers and actions of the whole subtree for good, whereas onExit only pauses them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    forEachChild(children_, [](Node* c) { c->cleanup(); });
}

// --- actions -------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // Passing paused_ makes an action added to a paused node wait until the node resumes.
    Director::shared().actionManager().addAction(action, this, paused_);
    return action;
}

void Node::stopAllActions() { Director::shared().actionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::shared().actionManager().removeAction(action); }

void Node::stopActionByTag(int tag) { Director::shared().actionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return Director::shared().actionManager().getActionByTag(tag, this); }

unsigned Node::numberOfRunningActions() const {
    return Director::shared().actionManager().numberOfRunningActionsInTarget(this);
}

// --- timers --------------------------------------------------------------------

void Node::schedule(const TimerKey& key, TimerCallback cb, float interval, unsigned repeat, float delay) {
    Director::shared().scheduler().schedule(this, key, std::move(cb), interval, repeat, delay, paused_);
}

void Node::scheduleOnce(const TimerKey& key, TimerCallback cb, float delay) {
    // No repeats and no interval: the delay alone sets when it fires.
    schedule(key, std::move(cb), 0, 0, delay);
}

void Node::unschedule(const TimerKey& key) { Director::shared().scheduler().unschedule(this, key); }

bool Node::isScheduled(const TimerKey& key) const { return Director::shared().scheduler().isScheduled(this, key); }

void Node::unscheduleAllSelectors() { Director::shared().scheduler().unscheduleAll(this); }

void Node::scheduleUpdate() { Director::shared().scheduler().scheduleUpdate(this, paused_); }

void Node::unscheduleUpdate() { Director::shared().scheduler().unscheduleUpdate(this); }

void Node::pauseSchedulerAndActions() {
    // Remembered here as well, because timers and actions added later take their starting state
    // from it.
    paused_ = true;
    Director::shared().scheduler().pauseTarget(this);
    Director::shared().actionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    paused_ = false;
    Director::shared().scheduler().resumeTarget(this);
    Director::shared().actionManager().resumeTarget(this);
}

// --- drawing -------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentWorld) {
    // Hides the whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    Affine world = parentWorld * nodeToParentTransform();
    // Children are nearly always in drawing order already: copy and sort only when not.
    std::vector<Node*> resorted;
    if (!std::is_sorted(children_.begin(), children_.end(), drawsBefore)) resorted = sortedChildren();
    // An empty copy means the list was in order already, which also covers a node without
    // children.
    const std::vector<Node*>& sorted = resorted.empty() ? children_ : resorted;
    size_t i = 0;
    // Children with negative z go behind the node's own drawing. With z values -1, 0 and 2, the
    // first is visited, then the node draws itself, then the other two follow.
    for (; i < sorted.size() && sorted[i]->zOrder_ < 0; ++i) sorted[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < sorted.size(); ++i) sorted[i]->visit(renderer, world);
}

}  // namespace eng
