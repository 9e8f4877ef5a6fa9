#pragma once
// Named broadcasts inside the game (for example coming back to the foreground).
// Observers are keyed by an owner pointer and a name; the owner is only an
// identity and is never dereferenced.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class NotificationCenter {
public:
    using Callback = std::function<void()>;

    static NotificationCenter& shared();

    // One observer per owner and name: adding again replaces the callback.
    void addObserver(const void* owner, const std::string& name, Callback callback);
    void removeObserver(const void* owner, const std::string& name);
    void removeAllObservers(const void* owner);
    // Calls the observers of `name` in the order they were added. Observers
    // removed during the post are not called after their removal; observers
    // added during it are first called by the next post.
    void post(const std::string& name);
    size_t observerCount(const std::string& name) const;

private:
    struct Observer {
        const void* owner;
        std::string name;
        Callback callback;
        bool removed = false;
    };

    NotificationCenter() = default;
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace eng
