#pragma once
// The layout checks read the screens as the game builds them: a real screen under the driver,
// headless, played to the moment a check is about, and its live sprites (image, world box,
// opaque pixels). So a position, scale or anchor changed in a screen's table is what the checks
// see, with no copy to keep in step.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/driver.h"
#include "engine/core/sprite.h"

namespace layoutcheck {

// A rectangle in design space, y up.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool empty() const { return width() <= 0 && height() <= 0; }
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// How a picture is measured.
enum class Measure {
    Box,    // the sprite's world box: where it answers a finger and where a drop lands
    Drawn,  // the part of that box its pixels cover (alpha >= 64: shadows and glows do not count)
    Centre  // the single point at the centre of its box
};

// Whether `image` is `pattern`, where "%d" in the pattern stands for a number and "%s" for any
// text ("cm_%sthmb_%d.png" is every thumbnail of the decorating screen).
bool matches(const std::string& pattern, const std::string& image);

// The world box of `sprite` with its current image, measured as asked. A sprite at scale 0 (a
// paged panel's hidden item) measures as an empty box at its place; so does a picture of the
// pack that draws nothing.
Box measure(const eng::Sprite& sprite, Measure how);
// The same while it shows `image` instead, as the screen does when it swaps the picture.
Box measureShowing(eng::Sprite& sprite, const std::string& image, Measure how);

// The design point at the centre of every opaque pixel of the sprite's picture, where it is drawn.
std::vector<eng::Vec2> drawnPoints(const eng::Sprite& sprite);
// Whether the sprite's picture is opaque at that design point.
bool drawsAt(const eng::Sprite& sprite, eng::Vec2 p);
// The lower edge of the sprite's lowest opaque pixel in the design column at x (an unturned
// sprite), or +inf where that column draws nothing.
float drawnBottomAt(const eng::Sprite& sprite, float x);

// What a child does before a check looks: wait, tap a drawn picture, or drag one onto another.
struct Act {
    enum Kind { Wait, Tap, Drag } kind = Wait;
    double seconds = 0;
    const char* image = nullptr;
    const char* onto = nullptr;
};

// A screen class built headless from the game, then played by `acts`.
struct Visit {
    const char* screen;
    std::vector<Act> acts;
};

class LiveScreen {
  public:
    explicit LiveScreen(const Visit& visit);
    ~LiveScreen();

    // The sprites of the screen showing a picture that matches `pattern`, in build order; with
    // `inClass`, only those with an ancestor node of that class ("setting_penal").
    std::vector<eng::Sprite*> showing(const std::string& pattern,
                                      const char* inClass = nullptr) const;
    // A sprite's world box straight after the screen's build, before its first frame (empty
    // for one built later).
    Box builtBox(const eng::Sprite* sprite) const;
    automation::Driver& driver() { return *driver_; }

  private:
    std::unique_ptr<automation::Driver> driver_;
    std::map<const eng::Sprite*, Box> built_;
};

}  // namespace layoutcheck
