#pragma once
// What tells the dress-up screen and the party-dress screen apart: one design (dress_screen.h)
// played with two sets of values. Each screen writes its set as one table (DressUpView.cpp,
// PartyView.cpp); everything not listed here is the same on both.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/scene.h"
#include "engine/core/types.h"

namespace dressup {

inline constexpr int kCharacters = 3;
inline constexpr int kDresses = 10;

// One girl as a screen dresses her.
struct CharacterLook {
    const char* dressImage = nullptr;  // "%d" pattern, filled with the dress number
    // The shared variable that remembers her dress for as long as the game runs.
    int32_t* dressNo = nullptr;
    eng::Vec2 dressAt{};
    const char* iconImage = nullptr;  // "%d" pattern, icons 1..10
    std::array<eng::Vec2, kDresses> iconAt{};
};

// The tests a first touch goes through, in the screen's own order. Each runs whether or not an
// earlier one acted, as on the original screens.
enum class TapTest {
    None,                    // end of the list
    Camera,                  // the photo
    EveryIcon,               // every shown icon under the finger is chosen
    FirstIcon,               // only the first shown icon under the finger is chosen
    Arrow,                   // the up arrow, else the down arrow
    CharacterButton,         // next, else previous
    ArrowOrCharacterButton,  // the first of up, down, next, previous under the finger
};

// When a dress chosen for the third girl slides the settings panel's buttons out.
enum class ThirdGirlOpensPanel {
    EveryDress,  // on every choice
    FirstDress,  // on the first choice of each screen (each build)
};

struct DressLook {
    eng::Vec2 prevAt{};
    // From an arrow press to the page change.
    double pageDelay = 0.5;
    std::array<TapTest, 4> tapOrder{};
    ThirdGirlOpensPanel thirdGirlOpensPanel = ThirdGirlOpensPanel::EveryDress;
    std::array<CharacterLook, kCharacters> characters{};
    // A new scene of the same screen: how the next and previous buttons show another girl.
    std::unique_ptr<eng::Scene> (*freshScene)() = nullptr;
};

}  // namespace dressup
