#pragma once
// The scaffolding every screen class repeats, written once: derive a screen as
//     class DressUpView : public app::ScreenOf<DressUpView> { ... bool init() override; ... };
// and it has DressUpView::create(), DressUpView::scene() and className() == "DressUpView", all
// taken from the class itself. Its registry entry is app::entryOf<DressUpView>().
// Screens that share one design derive from it through the second argument (a subclass of
// Screen, whose constructors are inherited):
//     class PartyView : public app::ScreenOf<PartyView, DressScreen> { ... };

#include <memory>
#include <string>

#include "app/screen.h"
#include "app/screen_registry.h"
#include "app/type_name.h"
#include "engine/core/scene.h"

namespace app {

template <class Derived, class Base = Screen>
class ScreenOf : public Base {
  public:
    using Base::Base;
    // The static factory: the built screen, or null when its build failed.
    static std::unique_ptr<Derived> create() { return createScreen<Derived>(); }
    // The scene wrapper: an empty scene holding a new screen.
    static std::unique_ptr<eng::Scene> scene() { return makeScene<Derived>(); }
    // The class's own name, which the driver and the routing table go by.
    static constexpr std::string_view kClassName = typeName<Derived>();
    std::string className() const override { return std::string(kClassName); }
};

// One row of the screen registry, derived from the class.
struct RegistryEntry {
    std::string_view screenClass;
    ScreenRegistry::Factory factory;
};
// Any screen class works, on ScreenOf or not: its name is the class's own.
template <class S>
RegistryEntry entryOf() {
    return {typeName<S>(), &makeScene<S>};
}

// Registers every screen class named, each under its own class name.
template <class... Screens>
void registerScreens(ScreenRegistry& registry) {
    for (const RegistryEntry& entry : {entryOf<Screens>()...})
        registry.add(std::string(entry.screenClass), entry.factory);
}

}  // namespace app
