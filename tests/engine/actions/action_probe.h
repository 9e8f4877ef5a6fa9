#pragma once
// Test helpers for actions: a probe action that records what the engine does
// to it, a log catcher, and a stage fixture with a node on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/nodes/node.h"
#include "engine/platform/events.h"
#include "support/stage.h"

namespace eng_test {

using Journal = std::shared_ptr<std::vector<std::string>>;

inline Journal newJournal() { return std::make_shared<std::vector<std::string>>(); }

// Writes "name+" on start, "name=0.250" on update, "name-" on stop.
class Probe : public eng::ActionInterval {
public:
    Probe(std::string name, double duration, Journal journal)
        : ActionInterval(duration), name_(std::move(name)), journal_(std::move(journal)) {}
    static Probe* create(std::string name, double duration, Journal journal) {
        return eng::make<Probe>(std::move(name), duration, std::move(journal));
    }
    void startWithTarget(eng::Node* target) override {
        ActionInterval::startWithTarget(target);
        ++starts;
        journal_->push_back(name_ + "+");
    }
    void update(double t) override {
        char buf[32];
        std::snprintf(buf, sizeof buf, "=%.3f", t);
        journal_->push_back(name_ + buf);
        lastT = t;
    }
    void stop() override {
        ++stops;
        journal_->push_back(name_ + "-");
        ActionInterval::stop();
    }
    Probe* clone() const override { return create(name_, duration_, journal_); }
    Probe* reverse() const override { return create(name_ + "'", duration_, journal_); }

    int starts = 0;
    int stops = 0;
    double lastT = -1;

private:
    std::string name_;
    Journal journal_;
};

// Collects the engine's log lines while it lives.
class LogCatcher {
public:
    LogCatcher() {
        previous_ = eng::setEventSink([this](const std::string& type, const nlohmann::json& fields) {
            if (type == "log") lines.push_back(fields.value("text", ""));
        });
    }
    ~LogCatcher() { eng::setEventSink(previous_); }
    bool contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    eng::EventSink previous_;
};

// A running scene with one plain node at (100, 100) on it.
class ActionStage : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        node = eng::Node::create();
        node->setPosition(100, 100);
        scene->addChild(node);
    }
    // Steps until the node has no running action; returns the frames it took (capped).
    int stepUntilIdle(eng::Node* n, int cap = 100000) {
        int frames = 0;
        while (n->numberOfRunningActions() > 0 && frames < cap) {
            step();
            ++frames;
        }
        return frames;
    }

    // Keeps an action alive past its end, for tests that inspect it afterwards.
    template <class T>
    T* keep(T* action) {
        kept_.emplace_back(action);
        return action;
    }

    eng::Node* node = nullptr;

private:
    std::vector<eng::RefPtr<eng::Ref>> kept_;
};

inline int count(const std::vector<std::string>& journal, const std::string& entry) {
    int n = 0;
    for (const auto& e : journal) n += e == entry;
    return n;
}

}  // namespace eng_test
