#pragma once
// Screen class name -> scene factory. Routing (menus/) names its targets by class name and the
// driver's `start CLASS` uses the same table, so the layers above can register screens without
// the menus ever including them.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene.h"

namespace app {

class ScreenRegistry {
  public:
    using Factory = std::function<std::unique_ptr<eng::Scene>()>;

    static ScreenRegistry& instance();

    // Registers (or replaces) the factory of a screen class.
    void add(const std::string& screenClass, Factory factory);
    bool has(const std::string& screenClass) const;
    // A new scene holding that screen; null for an unknown class or a screen that failed to build.
    std::unique_ptr<eng::Scene> create(const std::string& screenClass) const;
    // Registered class names, sorted.
    std::vector<std::string> names() const;

  private:
    std::map<std::string, Factory> factories_;
};

}  // namespace app
