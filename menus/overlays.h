#pragma once
// The activity build prologue as data: which overlays a screen carries, at which z-order, in the
// order its build adds them (that order decides which is drawn on top at equal z, and which
// answers a touch first).
//
//     constexpr menus::OverlayRow kOverlays[] = {
//         {.overlay = menus::Overlay::Hint},
//         {.overlay = menus::Overlay::SettingsPanel},
//         {.overlay = menus::Overlay::Bursts},
//     };
//     bool CakeMakerView::init() {
//         if (!beginFrame(false)) return false;
//         menus::attachOverlays(*this, kOverlays);
//         ...
//
// Each overlay's observer is kept in the screen's field of that kind (hintLayer, settingPanel,
// particleLayer); the screen's tree owns it.

#include <span>

#include "app/particle_layer.h"
#include "app/screen.h"
#include "menus/hint.h"
#include "menus/setting_penal.h"

namespace menus {

enum class Overlay { Hint, SettingsPanel, Bursts };

struct OverlayRow {
    Overlay overlay;
    int z = 10;
};

inline void attachOverlays(app::Screen& screen, std::span<const OverlayRow> rows) {
    for (const OverlayRow& row : rows) {
        switch (row.overlay) {
            case Overlay::Hint:
                screen.hintLayer = screen.addChild(Hint::create(), row.z);
                break;
            case Overlay::SettingsPanel:
                screen.settingPanel = screen.addChild(setting_penal::create(), row.z);
                break;
            case Overlay::Bursts:
                screen.particleLayer = screen.addChild(Particle::create(), row.z);
                break;
        }
    }
}

}  // namespace menus
