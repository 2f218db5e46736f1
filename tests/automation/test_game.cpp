/*
 * Supplies the callbacks through which the automation driver builds scenes, reads and sets
 * variables and resets state. The screen's listeners append to the global inputLog and the
 * variable callbacks work on the global vars, so both are shared by the fixtures of one process
 * and outlive their screens; resetState puts them back to a known start. Fixture writes the images
 * first, then creates the driver on that folder and starts the screen that uses them.
 */
#include "test_game.h"

#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/director.h"
#include "engine/core/particles.h"
#include "engine/core/scene.h"

namespace testgame {

std::vector<std::string> inputLog;
std::map<std::string, std::string> vars;

namespace {

void writePng(const std::filesystem::path& file, int w, int h) {
    // Four bytes a pixel, all 255, give opaque white; box.png takes 100 * 50 * 4 = 20000 bytes.
    // Casting w first makes the whole product a size_t.
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 255);
    stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4);
}

// %g drops trailing zeros, so a touch with id 0 at (100.0, 200.0) reads "began 0:100,200". Without
// touches only the phase word is left.
std::string describe(const char* phase, const eng::Touches& touches) {
    std::string s = phase;
    char buf[64];
    for (const eng::Touch& t : touches) {
        std::snprintf(buf, sizeof buf, " %d:%g,%g", t.id, t.location.x, t.location.y);
        s += buf;
    }
    return s;
}

class TestScreen : public eng::Layer {
  public:
    TestScreen() {
        // Two boxes overlap; the later one (b) is on top. A third hides under an invisible
        // parent, a fourth is off screen, a fifth at scale 0, and a sixth half off the left edge.
        add("box.png", {200, 300}, "a");
        // Shifted by (20, 10) from the first 100 x 50 box, so the two share an 80 x 40 area.
        add("box.png", {220, 310}, "b");
        auto* hidden = addChild(eng::Layer::create());
        // Only the parent is hidden; the sprite's own flag is left alone, so its state has to be
        // found through its ancestor.
        hidden->setVisible(false);
        hidden->addChild(eng::Sprite::create("dot.png"))->setPosition(500, 500);
        add("dot.png", {2000, 100}, "offscreen")->setOpacity(180);
        add("dot.png", {600, 600}, "scale0")->setScale(0);
        add("two words.png", {0, 100}, "edge")->setRotation(30);
        addChild(eng::Sprite::create("dot.png"), -1)->setPosition(900, 700);  // under the layer
        setTouchListener({
            [](const eng::Touches& t) { inputLog.push_back(describe("began", t)); },
            [](const eng::Touches& t) { inputLog.push_back(describe("moved", t)); },
            [](const eng::Touches& t) { inputLog.push_back(describe("ended", t)); },
            [](const eng::Touches& t) { inputLog.push_back(describe("cancelled", t)); },
        });
        setKeyListener([](int code) { inputLog.push_back("key " + std::to_string(code)); });
    }
    std::string className() const override { return "TestScreen"; }

  private:
    eng::Sprite* add(const std::string& image, eng::Vec2 at, const std::string& name) {
        auto* s = addChild(eng::Sprite::create(image));
        s->setPosition(at);
        s->setName(name);
        return s;
    }
};

class OtherScreen : public eng::Layer {
  public:
    std::string className() const override { return "OtherScreen"; }
};

}  // namespace

void writeFixtures(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    writePng(dir / "box.png", 100, 50);
    writePng(dir / "dot.png", 10, 10);
    writePng(dir / "two words.png", 20, 20);
}

automation::GameHooks hooks() {
    automation::GameHooks h;
    h.makeScene = [](const std::string& cls) -> std::unique_ptr<eng::Scene> {
        auto scene = eng::Scene::create();
        if (cls == "TestScreen")
            scene->addChild(std::make_unique<TestScreen>());
        else if (cls == "OtherScreen")
            scene->addChild(std::make_unique<OtherScreen>());
        else if (cls == "BrokenScreen")  // a game fault the runner did not foresee
            throw std::runtime_error("the broken screen's picture is corrupt");
        else
            return nullptr;
        return scene;
    };
    h.getVar = [](const std::string& n) -> std::optional<std::string> {
        auto it = vars.find(n);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
    h.setVar = [](const std::string& n, const std::string& v) {
        auto it = vars.find(n);
        // A name that resetState did not put in the map is refused, not created as operator[]
        // would do.
        if (it == vars.end()) return false;
        it->second = v;
        return true;
    };
    h.resetState = [] {
        vars = {{"NextIcon", "1"}, {"isVideo[4]", "false"}};
        inputLog.clear();
    };
    return h;
}

Fixture::Fixture() {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/gf-fixture-XXXXXX";
    assets = mkdtemp(pattern);
    writeFixtures(assets);
    automation::DriverOptions o;
    o.assetRoots = {assets};
    driver = std::make_unique<automation::Driver>(hooks(), o);
    driver->start("TestScreen");
}

Fixture::~Fixture() {
    // Members are destroyed only after this body, so without the reset the driver would still be
    // alive while its asset folder is deleted. The error_code overload reports a failed removal
    // without throwing from the destructor.
    driver.reset();
    std::error_code ec;
    std::filesystem::remove_all(assets, ec);
}

}  // namespace testgame
