#pragma once
// The application object the host starts: the game derives from it and the
// hosts call its three handlers.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

class Scene;

class Application {
public:
    virtual ~Application() = default;
    // Called once after the run began; builds and runs the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

// Scene constructors by the class name of their layer, so that hosts can open
// any scene directly (the headless host's --start, the test harness).
class SceneRegistry {
public:
    using Factory = std::function<Scene*()>;
    static SceneRegistry& shared();
    void add(const std::string& name, Factory factory);
    // Null when the name is unknown.
    Scene* create(const std::string& name) const;
    bool has(const std::string& name) const { return factories_.count(name) != 0; }
    std::vector<std::string> names() const;

private:
    std::map<std::string, Factory> factories_;
};

}  // namespace eng
