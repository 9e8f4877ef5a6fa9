/*
 * Keeps observer records in one list and broadcasts a name by calling a copy of the matching
 * records in turn. Removing an observer takes two steps: the record is flagged for posts already
 * running, and dropped from the list for later ones.
 */
#include "engine/platform/notifications.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::shared() {
    static NotificationCenter instance;
    return instance;
}

void NotificationCenter::addObserver(const void* owner, const std::string& name, Callback callback) {
    for (auto& observer : observers_) {
        if (observer->owner == owner && observer->name == name) {
            // A fresh record, so that a post already running does not call the new callback.
            observer->removed = true;
            // The new record takes the old one's slot, so adding again does not move an observer
            // to the end of the calling order.
            observer = std::make_shared<Observer>(Observer{owner, name, std::move(callback)});
            return;
        }
    }
    observers_.push_back(std::make_shared<Observer>(Observer{owner, name, std::move(callback)}));
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    auto matches = [&](const std::shared_ptr<Observer>& o) { return o->owner == owner && o->name == name; };
    for (auto& observer : observers_) {
        // Erasing alone would not stop a running post, whose snapshot still holds the record; the
        // flag does.
        if (matches(observer)) observer->removed = true;
    }
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), matches), observers_.end());
}

void NotificationCenter::removeAllObservers(const void* owner) {
    auto matches = [&](const std::shared_ptr<Observer>& o) { return o->owner == owner; };
    for (auto& observer : observers_) {
        if (matches(observer)) observer->removed = true;
    }
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), matches), observers_.end());
}

void NotificationCenter::post(const std::string& name) {
    // A snapshot keeps each record (and its callback) alive while observers
    // add and remove others, or themselves, from inside their callbacks.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& observer : observers_) {
        if (observer->name == name) snapshot.push_back(observer);
    }
    for (const auto& observer : snapshot) {
        // Checked just before each call, because an earlier callback may have removed this
        // observer: if A removes B, B is still in the snapshot but is skipped.
        if (!observer->removed) observer->callback();
    }
}

size_t NotificationCenter::observerCount(const std::string& name) const {
    return static_cast<size_t>(
        std::count_if(observers_.begin(), observers_.end(), [&](const auto& o) { return o->name == name; }));
}

}  // namespace eng
