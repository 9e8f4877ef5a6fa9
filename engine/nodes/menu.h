#pragma once
// Menus of image items. A menu claims a touch that begins on one of its
// enabled, visible items and swallows it; the item fires when the touch ends
// on it.
#include <functional>
#include <string>

#include "engine/director/touch.h"
#include "engine/nodes/layer.h"
#include "engine/nodes/sprite.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    MenuItem();
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    bool hasCallback() const { return static_cast<bool>(callback_); }
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void activate();
    // The item's own rectangle in its parent's space.
    Rect rect() const { return getBoundingBox(); }

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

class MenuItemImage : public MenuItem {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected = "",
                                 const std::string& disabled = "", Callback cb = nullptr);
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled, Callback cb);

    Sprite* getNormalImage() const { return normal_; }
    Sprite* getSelectedImage() const { return selected_; }
    Sprite* getDisabledImage() const { return disabled_; }
    void setNormalImage(Sprite* sprite);
    void setNormalImage(const std::string& file) { setNormalImage(Sprite::create(file)); }
    void setSelectedImage(Sprite* sprite);
    void setDisabledImage(Sprite* sprite);

    void setEnabled(bool on) override;
    void selected() override;
    void unselected() override;

private:
    void replace(Sprite*& slot, Sprite* sprite);
    void showState();

    Sprite* normal_ = nullptr;
    Sprite* selected_ = nullptr;
    Sprite* disabled_ = nullptr;
};

class Menu : public Layer {
public:
    Menu();
    static Menu* create();
    static Menu* create(MenuItem* item);
    static Menu* createWithItems(std::initializer_list<MenuItem*> items);
    bool init() override;

    // Set on creation; a menu can be switched off without leaving the stage.
    void setEnabled(bool on) { setTouchEnabled(on); }
    bool isEnabled() const { return isTouchEnabled(); }

    // Called by the dispatcher. Returns true when the menu claims the touch.
    bool claimTouch(Touch* touch);
    void claimedTouchMoved(Touch* touch);
    void claimedTouchEnded(Touch* touch);
    void claimedTouchCancelled(Touch* touch);

    void onExit() override;

    MenuItem* itemForTouch(const Touch* touch) const;

protected:
    void registerWithDispatcher(bool on) override;

private:
    bool ancestorsVisible() const;
    MenuItem* selectedItem_ = nullptr;
    bool tracking_ = false;
};

}  // namespace eng
