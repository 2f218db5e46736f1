#pragma once
// A cake screen under the driver, with typed access to the running screen so a test can read
// the step it is on as well as what a child sees.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "automation/driver.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "main/game_hooks.h"

namespace cake_test {

inline automation::DriverOptions options() {
    automation::DriverOptions o;
    o.assetRoots = {GF_ASSET_DIR};
    return o;
}

class CakeTest : public ::testing::Test {
  protected:
    CakeTest() : d(gameHooks(), options()) {}

    // The running screen as its class (null when another screen runs).
    template <class T>
    T* screen() const {
        return d.screenAs<T>();
    }

    template <class T>
    T& startScreen(const std::string& cls) {
        d.start(cls);
        T* s = screen<T>();
        if (s == nullptr) throw std::runtime_error("no " + cls + " running");
        return *s;
    }

    // The drawn centre of a node, where a finger lands on it.
    static eng::Vec2 centre(const eng::Node* node) {
        const eng::Rect box = node->worldBoundingBox();
        return {box.midX(), box.midY()};
    }

    automation::Driver d;
};

}  // namespace cake_test
