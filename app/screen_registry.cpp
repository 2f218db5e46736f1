/*
 * Keeps one process-wide table from screen class name to scene factory: screens are added first,
 * then built on demand by that name.
 */
#include "app/screen_registry.h"

namespace app {

ScreenRegistry& ScreenRegistry::instance() {
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::add(const std::string& screenClass, Factory factory) {
    factories_[screenClass] = std::move(factory);
}

bool ScreenRegistry::has(const std::string& screenClass) const {
    return factories_.count(screenClass) != 0;
}

std::unique_ptr<eng::Scene> ScreenRegistry::create(const std::string& screenClass) const {
    const auto it = factories_.find(screenClass);
    // An entry may hold an empty function, and calling it would throw, so create() gives null
    // although has() says true.
    if (it == factories_.end() || !it->second) return nullptr;
    return it->second();
}

std::vector<std::string> ScreenRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(factories_.size());
    for (const auto& [name, factory] : factories_) out.push_back(name);
    return out;
}

}  // namespace app
