#pragma once
// The root of a running node tree. Window-sized like a layer. `screenClass` names the screen it
// was built for (the driver's `screen CLASS` check reads it).

#include <memory>
#include <string>

#include "engine/core/node.h"

namespace eng {

class Scene : public Node {
  public:
    Scene();
    static std::unique_ptr<Scene> create() { return std::make_unique<Scene>(); }
    std::string className() const override { return "Scene"; }
    // The class name of the screen this scene holds (first child's class by default).
    std::string screenClass() const;
};

}  // namespace eng
