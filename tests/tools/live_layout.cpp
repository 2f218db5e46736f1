/*
 * Plays a screen headless through the automation driver and measures its sprites against the
 * pixels of their image files. LiveScreen starts the screen, records where each sprite was built,
 * then runs the acts; its showing() picks sprites by image name, and the measuring functions take
 * those sprites. Pixel data is decoded once per image and kept in a shared cache, while positions
 * are read from the sprite at each call. Pixel rows run down but content and design space run up,
 * so each route between them turns y over and allows for the sprite's flips.
 */
#include "tests/tools/live_layout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

#include "engine/core/scene.h"
#include "engine/core/texture.h"
#include "main/game_hooks.h"

namespace layoutcheck {

namespace {

// A hole tries its shortest text first and grows until the rest of the pattern fits. For
// "a_%d.png" and "a_12.png" it takes "1", fails on "2.png", then takes "12" and matches.
bool matchesFrom(const char* p, const char* s) {
    if (*p == '\0') return *s == '\0';
    if (p[0] == '%' && (p[1] == 'd' || p[1] == 's')) {
        // "%d": one digit or more; "%s": any text, none included.
        const bool digits = p[1] == 'd';
        // A number starts one character on, so rest[-1] is the character just taken. At the end of
        // the text that is the terminator, which is no digit, so the loop returns before reading
        // past it.
        for (const char* rest = s + (digits ? 1 : 0);; ++rest) {
            if (digits && (rest[-1] < '0' || rest[-1] > '9')) return false;
            if (matchesFrom(p + 2, rest)) return true;
            if (*rest == '\0') return false;
        }
    }
    return *p == *s && matchesFrom(p + 1, s + 1);
}

}  // namespace

bool matches(const std::string& pattern, const std::string& image) {
    return matchesFrom(pattern.c_str(), image.c_str());
}

namespace {

// The opaque part of an image of the pack, in its pixels (x right, y down, ends exclusive), and
// which pixels are opaque.
struct PixelExtent {
    int w = 0, h = 0;
    int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    bool drawsNothing = true;  // or does not decode
    std::vector<bool> opaque;  // row by row
    bool at(int col, int row) const {
        return col >= 0 && col < w && row >= 0 && row < h &&
               opaque[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)];
    }
};

PixelExtent readExtent(const std::string& image) {
    PixelExtent e;
    std::string error;
    const auto texture = eng::decodeImageFile(std::filesystem::path(GF_ASSET_DIR) / image, error);
    const eng::PixelBuffer rgba = texture ? texture->pixels() : nullptr;
    if (rgba == nullptr) return e;
    e.w = texture->width;
    e.h = texture->height;
    const uint8_t* px = rgba->data();
    // The limits start inside out, so the first opaque pixel sets all four, and c1 still at -1
    // afterwards means there was none.
    int c0 = e.w, c1 = -1, r0 = e.h, r1 = -1;
    e.opaque.assign(static_cast<size_t>(e.w) * static_cast<size_t>(e.h), false);
    for (int y = 0; y < e.h; ++y)
        for (int x = 0; x < e.w; ++x) {
            const size_t i =
                static_cast<size_t>(y) * static_cast<size_t>(e.w) + static_cast<size_t>(x);
            // Four bytes a pixel with alpha last: 63 is left out, 64 counts.
            if (px[i * 4 + 3] < 64) continue;
            e.opaque[i] = true;
            c0 = std::min(c0, x), c1 = std::max(c1, x);
            r0 = std::min(r0, y), r1 = std::max(r1, y);
        }
    // The size stays set but the extent stays empty, so loops from c0 to c1 and r0 to r1 do not
    // run.
    if (c1 < 0) return e;
    e.c0 = c0, e.c1 = c1 + 1, e.r0 = r0, e.r1 = r1 + 1;
    e.drawsNothing = false;
    return e;
}

Box toBox(const eng::Rect& r) {
    return {r.minX(), r.minY(), r.maxX(), r.maxY()};
}

// Each file is read once.
const PixelExtent& pixelExtent(const std::string& image) {
    // Adding to a std::map does not move its entries, so a returned reference stays valid through
    // later calls. A file that failed to decode is remembered too.
    static std::map<std::string, PixelExtent> cache;
    auto it = cache.find(image);
    if (it == cache.end()) it = cache.emplace(image, readExtent(image)).first;
    return it->second;
}

}  // namespace

Box measure(const eng::Sprite& sprite, Measure how) {
    const Box box = toBox(sprite.worldBoundingBox());
    // An empty box comes here whatever was asked, so a sprite at scale 0 gives a point without its
    // file being read.
    if (how == Measure::Centre || box.empty()) {
        const float x = (box.x0 + box.x1) / 2, y = (box.y0 + box.y1) / 2;
        return {x, y, x, y};
    }
    if (how == Measure::Box) return box;
    const PixelExtent& e = pixelExtent(sprite.imageName());
    // Also guards the divisions below, since a file that does not decode leaves e.w and e.h at 0.
    if (e.drawsNothing) return {box.x0, box.y0, box.x0, box.y0};
    // Pixel columns and rows (y down) into the sprite's content space (y up), flips included.
    const eng::Size size = sprite.contentSize();
    const float kx = size.width / static_cast<float>(e.w),
                ky = size.height / static_cast<float>(e.h);
    float x0 = static_cast<float>(e.c0), x1 = static_cast<float>(e.c1);
    // In a picture 100 high with opaque rows 10 to 30, y0 is 70 and y1 is 90; a vertical flip
    // makes them 10 and 30.
    float y0 = static_cast<float>(e.h - e.r1), y1 = static_cast<float>(e.h - e.r0);
    // The pair is built from the old values before either is assigned, and the ends trade places
    // so that x0 stays below x1.
    if (sprite.isFlippedX()) std::tie(x0, x1) = std::pair{e.w - x1, e.w - x0};
    if (sprite.isFlippedY()) std::tie(y0, y1) = std::pair{e.h - y1, e.h - y0};
    return toBox(
        sprite.nodeToWorld().applyToRect({{x0 * kx, y0 * ky}, {(x1 - x0) * kx, (y1 - y0) * ky}}));
}

namespace {

// A pixel's centre in the sprite's content space (y up), flips included, and back.
eng::Vec2 contentOf(const eng::Sprite& sprite, const PixelExtent& e, int col, int row) {
    const eng::Size size = sprite.contentSize();
    // The half reaches the middle of the pixel: row 0 of a picture 10 high lies at y 9.5.
    float x = static_cast<float>(col) + 0.5f, y = static_cast<float>(e.h - row) - 0.5f;
    if (sprite.isFlippedX()) x = static_cast<float>(e.w) - x;
    if (sprite.isFlippedY()) y = static_cast<float>(e.h) - y;
    return {x * size.width / static_cast<float>(e.w), y * size.height / static_cast<float>(e.h)};
}

std::pair<int, int> pixelOf(const eng::Sprite& sprite, const PixelExtent& e, eng::Vec2 content) {
    const eng::Size size = sprite.contentSize();
    // Nothing to divide by; column and row -1 lie outside every picture, so at() answers false.
    if (size.width <= 0 || size.height <= 0) return {-1, -1};
    float x = content.x * static_cast<float>(e.w) / size.width;
    float y = content.y * static_cast<float>(e.h) / size.height;
    if (sprite.isFlippedX()) x = static_cast<float>(e.w) - x;
    if (sprite.isFlippedY()) y = static_cast<float>(e.h) - y;
    // Floor, not a plain cast: a cast turns -0.5 into 0 and would put a point just outside the
    // picture into its first column.
    return {static_cast<int>(std::floor(x)),
            static_cast<int>(std::floor(static_cast<float>(e.h) - y))};
}

}  // namespace

std::vector<eng::Vec2> drawnPoints(const eng::Sprite& sprite) {
    std::vector<eng::Vec2> out;
    if (sprite.scaleX() == 0 || sprite.scaleY() == 0) return out;
    const PixelExtent& e = pixelExtent(sprite.imageName());
    const eng::Affine world = sprite.nodeToWorld();
    for (int row = e.r0; row < e.r1; ++row)
        for (int col = e.c0; col < e.c1; ++col)
            if (e.at(col, row)) out.push_back(world.apply(contentOf(sprite, e, col, row)));
    return out;
}

bool drawsAt(const eng::Sprite& sprite, eng::Vec2 p) {
    // A sprite at scale 0 has a matrix with no inverse, so this test must come before inverse() is
    // used.
    if (sprite.scaleX() == 0 || sprite.scaleY() == 0) return false;
    const PixelExtent& e = pixelExtent(sprite.imageName());
    const auto [col, row] = pixelOf(sprite, e, sprite.nodeToWorld().inverse().apply(p));
    return e.at(col, row);
}

float drawnBottomAt(const eng::Sprite& sprite, float x) {
    if (sprite.scaleX() == 0 || sprite.scaleY() == 0) return INFINITY;
    const PixelExtent& e = pixelExtent(sprite.imageName());
    const eng::Affine world = sprite.nodeToWorld();
    // Unturned, a design column is one content column whatever the height.
    const eng::Vec2 content = world.inverse().apply({x, world.ty});
    const int col = pixelOf(sprite, e, content).first;
    const float rowHeight = sprite.contentSize().height / static_cast<float>(std::max(1, e.h));
    // k counts rows up from the bottom of the content space. With a vertical flip the file's row 0
    // lies there; without one, a picture of 10 rows starts at row 9.
    for (int k = 0; k < e.h; ++k) {
        // From the lowest row of the picture up.
        const int row = sprite.isFlippedY() ? k : e.h - 1 - k;
        // The lower edge of row k: with 10 rows shown 20 high, a hit at k = 3 gives content y 6,
        // which the world matrix then places.
        if (e.at(col, row)) return world.apply({content.x, static_cast<float>(k) * rowHeight}).y;
    }
    return INFINITY;
}

Box measureShowing(eng::Sprite& sprite, const std::string& image, Measure how) {
    // Kept as a copy so that the name outlives the swap and the sprite can be put back as it was.
    const std::string was = sprite.imageName();
    sprite.setImage(image);
    const Box box = measure(sprite, how);
    sprite.setImage(was);
    return box;
}

namespace {

automation::DriverOptions headless() {
    automation::DriverOptions o;
    // The same folder readExtent decodes from, so the pixels measured belong to the pictures the
    // screen shows.
    o.assetRoots = {GF_ASSET_DIR};
    return o;
}

// Depth first, a parent before its children, which sets the order showing() returns. A sprite with
// no image is left out, but its children are still visited.
void collect(eng::Node& node, std::vector<eng::Sprite*>& out) {
    if (auto* sprite = dynamic_cast<eng::Sprite*>(&node);
        sprite != nullptr && !sprite->imageName().empty())
        out.push_back(sprite);
    for (eng::Node* child : node.children()) collect(*child, out);
}

std::vector<eng::Sprite*> spritesOf(const automation::Driver& d) {
    std::vector<eng::Sprite*> out;
    if (eng::Scene* scene = d.director().runningScene()) collect(*scene, out);
    return out;
}

bool inside(const eng::Node* node, const char* cls) {
    for (const eng::Node* n = node->parent(); n != nullptr; n = n->parent())
        if (n->className() == cls) return true;
    return false;
}

}  // namespace

LiveScreen::LiveScreen(const Visit& visit)
    : driver_(std::make_unique<automation::Driver>(gameHooks(), headless())) {
    automation::Driver& d = *driver_;
    d.start(visit.screen);
    // Must run before the acts, which can move sprites or bring in new ones.
    for (eng::Sprite* s : spritesOf(d)) built_[s] = toBox(s->worldBoundingBox());
    for (const Act& act : visit.acts) {
        switch (act.kind) {
            case Act::Wait:
                d.wait(act.seconds);
                break;
            case Act::Tap:
                // The picture is looked up when its act runs, so it is found where the earlier
                // acts left it.
                d.tap(d.at(act.image));
                break;
            case Act::Drag:
                d.drag(d.at(act.image), d.at(act.onto));
                break;
        }
    }
}

LiveScreen::~LiveScreen() = default;

// Walks the running scene anew at each call, so ask again after driving the screen further. With
// no running scene the list is empty.
std::vector<eng::Sprite*> LiveScreen::showing(const std::string& pattern,
                                              const char* inClass) const {
    std::vector<eng::Sprite*> out;
    for (eng::Sprite* s : spritesOf(*driver_))
        if (matches(pattern, s->imageName()) && (inClass == nullptr || inside(s, inClass)))
            out.push_back(s);
    return out;
}

Box LiveScreen::builtBox(const eng::Sprite* sprite) const {
    // The pointer is only a key here and is not followed.
    const auto it = built_.find(sprite);
    return it == built_.end() ? Box{} : it->second;
}

}  // namespace layoutcheck
