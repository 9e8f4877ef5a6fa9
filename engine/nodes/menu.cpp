/*
 * Turns a claimed touch into a press on a menu item. The dispatcher's calls move the menu between
 * idle and tracking: a claim selects the item under the touch, moves change the selection, and the
 * end fires whatever is still selected. Items show the matching picture by switching the
 * visibility of their child sprites.
 */
#include "engine/nodes/menu.h"

#include "engine/director/director.h"
#include "engine/director/touch_dispatcher.h"

namespace eng {

// --- items -------------------------------------------------------------------

MenuItem::MenuItem() { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove the item: keep it alive for the call.
    RefPtr<MenuItem> self(this);
    // Calls a copy, because the callback may call setCallback and so destroy the function that is
    // running.
    Callback cb = callback_;
    cb(this);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback cb) {
    MenuItemImage* item = make<MenuItemImage>();
    item->init(normal, selected, disabled, std::move(cb));
    return item;
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                         Callback cb) {
    setCallback(std::move(cb));
    setNormalImage(Sprite::create(normal));
    if (!selected.empty()) setSelectedImage(Sprite::create(selected));
    if (!disabled.empty()) setDisabledImage(Sprite::create(disabled));
    return true;
}

// The slot is a plain pointer; the child list holds the reference. Pass a sprite without a parent,
// since addChild ignores one that has a parent.
void MenuItemImage::replace(Sprite*& slot, Sprite* sprite) {
    // Removing and adding back the same sprite could destroy it in between.
    if (slot == sprite) return;
    if (slot) removeChild(slot, true);
    slot = sprite;
    if (sprite) {
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(0, 0);
        addChild(sprite);
    }
}

void MenuItemImage::setNormalImage(Sprite* sprite) {
    replace(normal_, sprite);
    // The normal picture alone sets the content size, and with it the touch area; the other
    // pictures do not change it.
    if (normal_) setContentSize(normal_->getContentSize());
    showState();
}

void MenuItemImage::setSelectedImage(Sprite* sprite) {
    replace(selected_, sprite);
    showState();
}

void MenuItemImage::setDisabledImage(Sprite* sprite) {
    replace(disabled_, sprite);
    showState();
}

void MenuItemImage::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    showState();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    showState();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    showState();
}

// A state without its own picture falls back to the normal one. Disabled wins over selected, so
// disabling a pressed item shows the disabled picture.
void MenuItemImage::showState() {
    Sprite* shown = normal_;
    if (!isEnabled() && disabled_) shown = disabled_;
    else if (isEnabled() && isSelected() && selected_) shown = selected_;
    for (Sprite* s : {normal_, selected_, disabled_}) {
        if (s) s->setVisible(s == shown);
    }
}

// --- menu --------------------------------------------------------------------

Menu::Menu() { setPosition(0, 0); }

Menu* Menu::create() {
    Menu* m = make<Menu>();
    m->init();
    return m;
}

Menu* Menu::create(MenuItem* item) { return createWithItems({item}); }

Menu* Menu::createWithItems(std::initializer_list<MenuItem*> items) {
    Menu* m = create();
    for (MenuItem* item : items) {
        if (item) m->addChild(item);
    }
    return m;
}

bool Menu::init() {
    // The menu is not on stage yet, so this only sets the flag; registration follows in onEnter.
    setTouchEnabled(true);
    return true;
}

void Menu::registerWithDispatcher(bool on) {
    if (on) Director::shared().touchDispatcher().addMenu(this);
    else Director::shared().touchDispatcher().removeMenu(this);
}

// Leaving the stage in mid-touch drops the press without firing, and later calls for that touch
// are ignored because tracking_ is false.
void Menu::onExit() {
    if (tracking_ && selectedItem_) selectedItem_->unselected();
    tracking_ = false;
    selectedItem_ = nullptr;
    Layer::onExit();
}

bool Menu::ancestorsVisible() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

// Items are tested in child-list order, so where two overlap the one added earlier gets the touch.
MenuItem* Menu::itemForTouch(const Touch* touch) const {
    for (Node* child : getChildren()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local;
        // Fails when the item or an ancestor is scaled to zero: such an item cannot be hit.
        if (!item->tryConvertToNodeSpace(touch->location, &local)) continue;
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::claimTouch(Touch* touch) {
    // One touch at a time: a second finger is refused while the first is tracked.
    if (tracking_ || !isRunning() || !ancestorsVisible()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::claimedTouchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    // May become null when the touch slides off; tracking goes on, so sliding back or onto another
    // item selects again.
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::claimedTouchEnded(Touch* touch) {
    if (!tracking_) return;
    // The state is cleared before the callback runs, because the callback may take the menu off
    // the stage or start something new. The reference below keeps the menu alive meanwhile.
    tracking_ = false;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (!item) return;
    RefPtr<Menu> self(this);
    item->unselected();
    item->activate();
}

void Menu::claimedTouchCancelled(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

}  // namespace eng
