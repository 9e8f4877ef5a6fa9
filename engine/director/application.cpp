/*
 * A process-wide map from names to scene factories: adding a name again replaces its factory, and
 * names() lists them in sorted order because the map is ordered.
 */
#include "engine/director/application.h"

namespace eng {

SceneRegistry& SceneRegistry::shared() {
    static SceneRegistry r;
    return r;
}

void SceneRegistry::add(const std::string& name, Factory factory) { factories_[name] = std::move(factory); }

Scene* SceneRegistry::create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, f] : factories_) out.push_back(name);
    return out;
}

}  // namespace eng
