#pragma once
// What the menu tests share: a stand-in activity that carries the settings panel, the burst
// container and the hint overlay and counts what reaches its handlers; stand-ins for routing
// targets this program may not have built in; and a driver fixture.

#include <gtest/gtest.h>

#include <string>

#include "app/screen.h"
#include "automation/driver.h"
#include "engine/core/director.h"
#include "menus/hint.h"
#include "menus/setting_penal.h"

class ProbeActivity : public app::Screen {
  public:
    std::string className() const override { return "ProbeActivity"; }
    bool init() override;
    int began = 0, moved = 0, ended = 0;

  protected:
    void onTouchesBegan(const eng::Touches&) override { ++began; }
    void onTouchesMoved(const eng::Touches&) override { ++moved; }
    void onTouchesEnded(const eng::Touches&) override { ++ended; }
};

// Registers ProbeActivity, and a plain stand-in screen under each routing target's class name
// that the program has not registered itself, so routes can be followed to their end.
void registerTestScreens();
// (Re)registers the plain stand-in under a screen class name.
void registerStandIn(const std::string& screenClass);

struct MenuTest : ::testing::Test {
    MenuTest();
    // The screen running now, as its class (null when it is something else).
    template <class T>
    T* running() {
        eng::Scene* scene = d.director().runningScene();
        if (scene == nullptr || scene->children().empty()) return nullptr;
        return dynamic_cast<T*>(scene->children().front());
    }
    ProbeActivity* startProbe();

    automation::Driver d;
};

// The middle of a node's on-screen box: where a finger lands on it.
eng::Vec2 centre(const eng::Node* node);
