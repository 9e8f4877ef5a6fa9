#pragma once
// The game's own actions for use inside sequences: a sound that lasts as long
// as the action, and instant changes of a node's z-order or tag.
#include <cstdint>
#include <string>

#include "engine/actions/action.h"

// Plays a sound effect once when it starts and stops that effect when it is
// stopped: at the end of its duration, when a sequence moves past it, or when
// the target's actions are stopped.
class GxSoundAction : public eng::ActionInterval {
public:
    // A duration that is negative or not a number is logged and taken as 0.
    static GxSoundAction* create(const std::string& file, float duration);

    GxSoundAction() = default;
    ~GxSoundAction() override = default;

    void startWithTarget(eng::Node* target) override;
    void stop() override;
    GxSoundAction* reverse() const override;
    virtual const std::string& getFileName() const { return fileName_; }
    // The id of the effect the last start played; 0 before the first start.
    virtual unsigned getID() const { return effectId_; }
    virtual bool init(const std::string& file, float duration);
    GxSoundAction* clone() const override;

    void update(double) override {}

private:
    std::string fileName_;
    unsigned effectId_ = 0;
    bool playing_ = false;
};

// Sets the target's z-order when a sequence reaches it; takes no time.
class GxZorderChange : public eng::ActionInterval {
public:
    static GxZorderChange* create(uint32_t zOrder);

    void startWithTarget(eng::Node* target) override;
    virtual const uint32_t& getFileName() const { return zOrder_; }
    virtual bool init(const uint32_t& zOrder);
    GxZorderChange* clone() const override;
    // Played backwards the change is still the same change.
    GxZorderChange* reverse() const override { return clone(); }

private:
    uint32_t zOrder_ = 0;
};

// Sets the target's tag when a sequence reaches it; takes no time.
class GxTagChange : public eng::ActionInterval {
public:
    static GxTagChange* create(uint32_t tag);

    void startWithTarget(eng::Node* target) override;
    virtual const uint32_t& getFileName() const { return tag_; }
    virtual bool init(const uint32_t& tag);
    GxTagChange* clone() const override;
    GxTagChange* reverse() const override { return clone(); }

private:
    uint32_t tag_ = 0;
};
