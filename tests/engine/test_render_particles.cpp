// Particle systems: reading emitter files, emission over a duration, dying out, and replaying
// exactly from a seed.

#include <fstream>
#include <set>
#include <vector>

#include "engine/core/particles.h"
#include "render_fixture.h"

namespace eng::rendertest {
namespace {

namespace fs = std::filesystem;

// A plist body from key/value XML fragments.
std::string plist(const std::string& dictBody) {
    // The body goes in verbatim, with no escaping or checking, so the malformed cases can put a
    // broken dict inside an otherwise good envelope. Callers must supply well-formed XML whenever
    // the load is meant to succeed.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>\n" +
           dictBody + "</dict></plist>\n";
}

// The value is an XML element with its own tag, not bare text. That lets a test give a key the
// wrong type, such as a <real> for moreTextureFileNames.
std::string kv(const std::string& key, const std::string& value) {
    return "<key>" + key + "</key>" + value + "\n";
}
// std::to_string prints six decimals, so 1.0 / 60 reaches the file as 0.016667. Values near the
// limits of a float are written by hand in the tests instead, as in 1e39.
std::string real(double v) {
    return "<real>" + std::to_string(v) + "</real>";
}

class Particles : public RenderWorld {
  protected:
    // This override replaces the base set-up, so it has to call it itself, and does so before
    // touching dir_. The image is on disk before start(), ready for any emitter that names
    // spark.png.
    void SetUp() override {
        RenderWorld::SetUp();
        writeFixturePng(dir_ / "spark.png", 8, 8, [](int, int) { return kWhite; });
        start();
    }
    fs::path writeFile(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is fully on disk
        // before the path is returned and a loader opens it. An existing file of the same name is
        // replaced.
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }
    // Takes the bare file name, not the path writeFile() returns. The node comes back even when
    // its file cannot be loaded, which the broken-file test relies on.
    ParticleSystem* addSystem(const std::string& file, Vec2 at = {512, 384}) {
        auto* ps = scene_->addChild(ParticleSystem::create(file));
        ps->setPosition(at);
        return ps;
    }
    // A still emitter: no variance, no gravity, so counts and positions are exact.
    std::string plainEmitter(int maxParticles, double lifespan, double duration,
                             const std::string& extra = {}) {
        // Emission follows from the first two values: maxParticles / lifespan particles a second,
        // so 60 living 1 s gives one a frame at 60 frames a second. A duration of -1 emits without
        // end. Keys not written here keep the loader's defaults unless extra sets them.
        return plist(kv("maxParticles", "<integer>" + std::to_string(maxParticles) + "</integer>") +
                     kv("particleLifespan", real(lifespan)) + kv("duration", real(duration)) +
                     kv("textureFileName", "<string>spark.png</string>") + extra);
    }
};

TEST_F(Particles, ReadsEveryKeyOfAGoodFile) {
    // Each value differs from its own variance (speed 120, variance 30), so a swap between the two
    // shows up. The last key has no field in the config and holds an array: the loader must step
    // over both and still succeed.
    std::string body =
        kv("maxParticles", "<integer>250</integer>") + kv("duration", real(1.5)) +
        kv("angle", real(45)) + kv("angleVariance", real(10)) + kv("speed", real(120)) +
        kv("speedVariance", real(30)) + kv("gravityx", real(5)) + kv("gravityy", real(-300)) +
        kv("particleLifespan", real(0.8)) + kv("particleLifespanVariance", real(0.2)) +
        kv("startParticleSize", real(32)) + kv("startParticleSizeVariance", real(4)) +
        kv("finishParticleSize", real(8)) + kv("finishParticleSizeVariance", real(2)) +
        kv("startColorRed", real(1)) + kv("startColorGreen", real(0.5)) +
        kv("startColorBlue", real(0.25)) + kv("startColorAlpha", real(1)) +
        kv("startColorVarianceGreen", real(0.1)) + kv("finishColorAlpha", real(0.5)) +
        kv("sourcePositionVariancex", real(40)) + kv("sourcePositionVariancey", real(7)) +
        kv("textureFileName", "<string>spark.png</string>") +
        kv("blendFuncDestination", "<integer>1</integer>") + kv("emitterType", real(0)) +
        kv("someEditorKey", "<array/>");
    const fs::path file = writeFile("good.plist", plist(body));
    EmitterConfig c;
    std::string error;
    // Fatal on purpose: after a failed load the checks below would only report defaults, burying
    // the error text.
    ASSERT_TRUE(loadEmitterConfig(file.string(), c, error)) << error;
    EXPECT_EQ(c.maxParticles, 250);
    EXPECT_DOUBLE_EQ(c.duration, 1.5);
    EXPECT_FLOAT_EQ(c.angle, 45);
    EXPECT_FLOAT_EQ(c.angleVariance, 10);
    EXPECT_FLOAT_EQ(c.speed, 120);
    EXPECT_FLOAT_EQ(c.speedVariance, 30);
    EXPECT_FLOAT_EQ(c.gravity.x, 5);
    EXPECT_FLOAT_EQ(c.gravity.y, -300);
    EXPECT_FLOAT_EQ(c.lifespan, 0.8f);
    EXPECT_FLOAT_EQ(c.lifespanVariance, 0.2f);
    EXPECT_FLOAT_EQ(c.startSize, 32);
    EXPECT_FLOAT_EQ(c.startSizeVariance, 4);
    EXPECT_FLOAT_EQ(c.finishSize, 8);
    EXPECT_FLOAT_EQ(c.finishSizeVariance, 2);
    // Colours are indexed red, green, blue, alpha, so [1] is green here and [3] further down is
    // alpha.
    EXPECT_FLOAT_EQ(c.startColor[1], 0.5f);
    EXPECT_FLOAT_EQ(c.startColor[2], 0.25f);
    EXPECT_FLOAT_EQ(c.startColorVariance[1], 0.1f);
    EXPECT_FLOAT_EQ(c.finishColor[3], 0.5f);
    EXPECT_FLOAT_EQ(c.sourcePositionVariance.x, 40);
    EXPECT_FLOAT_EQ(c.sourcePositionVariance.y, 7);
    EXPECT_EQ(c.textureFileName, "spark.png");
    EXPECT_TRUE(c.additive);
}

TEST_F(Particles, MissingKeysKeepTheirDefaults) {
    const fs::path file =
        writeFile("sparse.plist", plist(kv("maxParticles", "<integer>7</integer>")));
    EmitterConfig c;
    std::string error;
    ASSERT_TRUE(loadEmitterConfig(file.string(), c, error)) << error;
    // A fresh config supplies the expected values, so changing a default does not break this test.
    // Only maxParticles is in the file, and its 7 shows that the file really was read.
    const EmitterConfig d;
    EXPECT_EQ(c.maxParticles, 7);
    EXPECT_EQ(c.duration, d.duration);
    EXPECT_EQ(c.angle, d.angle);
    EXPECT_EQ(c.speed, d.speed);
    EXPECT_EQ(c.lifespan, d.lifespan);
    EXPECT_EQ(c.startSize, d.startSize);
    EXPECT_EQ(c.finishColor[3], d.finishColor[3]);
    EXPECT_EQ(c.textureFileName, d.textureFileName);
    EXPECT_EQ(c.additive, d.additive);
}

TEST_F(Particles, MalformedFilesAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* mentions;  // part of the error besides the file name
    };
    // The cases run from the outside in: the XML itself, the root, the dict, single values, then
    // ranges. In the case of a key with no value, the error must name speed, which lacks one, and
    // not angle, which follows it.
    const Case cases[] = {
        {"not XML", "this is { not xml <", "not valid XML"},
        {"empty file", "", "not valid XML"},
        {"wrong root", "<dict><key>maxParticles</key><integer>5</integer></dict>", "<plist>"},
        {"no dict", "<plist version=\"1.0\"><array/></plist>", "<dict>"},
        {"bad number", plist(kv("maxParticles", "<integer>lots</integer>")), "maxParticles"},
        {"number with trailing junk", plist(kv("speed", "<real>12px</real>")), "speed"},
        {"not finite", plist(kv("angle", "<real>nan</real>")), "angle"},
        {"key with no value", plist("<key>speed</key><key>angle</key><real>3</real>"), "speed"},
        {"value where a key belongs", plist("<real>3</real>"), "<key>"},
        {"texture name is not a string", plist(kv("textureFileName", "<integer>4</integer>")),
         "textureFileName"},
        {"negative particle count", plist(kv("maxParticles", "<integer>-5</integer>")),
         "maxParticles"},
        {"negative life", plist(kv("particleLifespan", real(-1))), "particleLifespan"},
        // Finite as a double, infinite as the float it is kept in.
        {"life beyond a float", plist(kv("particleLifespan", "<real>1e39</real>")),
         "range of a float"},
        {"gravity beyond a float", plist(kv("gravityy", "<real>-3.5e38</real>")), "gravityy"},
        // Would wrap around to 100 as an int.
        {"particle count beyond an int", plist(kv("maxParticles", "<integer>4294967396</integer>")),
         "outside 0..100000"},
        {"one particle too many", plist(kv("maxParticles", "<integer>100001</integer>")),
         "outside 0..100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case overwrites the same file, so the label from SCOPED_TRACE is what tells
        // failures apart.
        const fs::path file = writeFile("broken.plist", c.text);
        EmitterConfig config;
        config.maxParticles = 12345;  // must stay untouched on failure
        std::string error;
        EXPECT_FALSE(loadEmitterConfig(file.string(), config, error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        // This searches the whole message, path included, so a mentions text must not occur in the
        // path. That is why the root case looks for "<plist>" with its brackets: a bare "plist"
        // would match broken.plist.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(config.maxParticles, 12345);
    }
    std::string error;
    EmitterConfig config;
    EXPECT_FALSE(loadEmitterConfig((dir_ / "absent.plist").string(), config, error));
    EXPECT_NE(error.find("absent.plist"), std::string::npos) << error;
}

TEST_F(Particles, TheLargestValuesThatFitTheirTypesAreTaken) {
    // These sit just inside the limits that the malformed cases cross: 100000 against 100001, and
    // 3.4e38 against 3.5e38, with the largest float at about 3.403e38. A negative speed is legal,
    // unlike a negative lifespan.
    const fs::path file =
        writeFile("edge.plist", plist(kv("maxParticles", "<integer>100000</integer>") +
                                      kv("particleLifespan", "<real>3.4e38</real>") +
                                      kv("speed", "<real>-3.4e38</real>")));
    EmitterConfig c;
    std::string error;
    ASSERT_TRUE(loadEmitterConfig(file.string(), c, error)) << error;
    EXPECT_EQ(c.maxParticles, 100000);
    EXPECT_FLOAT_EQ(c.lifespan, 3.4e38f);
    EXPECT_FLOAT_EQ(c.speed, -3.4e38f);
}

TEST_F(Particles, ABrokenFileGivesASystemThatEmitsNothing) {
    writeFile("broken.plist", "<plist><dict><key>speed</key></dict></plist>");
    ::testing::internal::CaptureStderr();
    ParticleSystem* broken = addSystem("broken.plist");
    ParticleSystem* absent = addSystem("absent.plist");
    // The capture ends before any frame runs, so both complaints have to come while the systems
    // are being created, not at their first update.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("broken.plist"), std::string::npos) << err;
    EXPECT_NE(err.find("absent.plist"), std::string::npos) << err;
    rt_.frames(30);
    EXPECT_EQ(broken->particleCount(), 0);
    EXPECT_EQ(absent->particleCount(), 0);
    EXPECT_EQ(broken->parent(), scene_);
}

TEST_F(Particles, EmitsForItsDurationThenDiesOutButStays) {
    // 60 particles living 1 s: one a frame. Emission ends after 0.5 s (30 particles); each lives
    // 60 frames counting the one it was born in, so the last is gone 60 frames after its birth.
    writeFile("burst.plist", plainEmitter(60, 1.0, 0.5));
    ParticleSystem* ps = addSystem("burst.plist");
    rt_.frames(1);  // like an action, a system added between frames starts counting in the next
    EXPECT_EQ(ps->particleCount(), 0);
    // Frames 2 to 16 each give birth to one particle. The next 15 bring emission to frame 31,
    // which completes the 0.5 s and turns the system inactive.
    rt_.frames(15);
    EXPECT_EQ(ps->particleCount(), 15);
    EXPECT_TRUE(ps->isActive());
    rt_.frames(15);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_FALSE(ps->isActive()) << "still emitting after its duration";
    // Now at frame 60. The oldest particle, born in frame 2, is not due to go until frame 62, so
    // all 30 must still be there.
    rt_.frames(29);
    EXPECT_EQ(ps->particleCount(), 30) << "emission went on, or particles died early";
    // Now at frame 91, which is 60 frames after the last birth in frame 31.
    rt_.frames(31);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ps->parent(), scene_) << "a system never removes itself";
    ps->resetSystem();
    // Ten frames give ten particles: the system is already running in the scene, so a reset costs
    // no starting frame as adding it did.
    rt_.frames(10);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_TRUE(ps->isActive());
}

// Particles that cannot live are never made: no random number is spent on them. Just above no
// life, some can live and are made.
TEST_F(Particles, ParticlesWithNoLifeAreNotMade) {
    for (const double variance : {0.0, 0.01}) {
        SCOPED_TRACE(variance);
        // The same name is rewritten with the new variance, so the second round depends on the new
        // system reading the file afresh.
        writeFile("dead.plist", plainEmitter(1000, 0, -1,
                                             kv("particleLifespanVariance", real(variance)) +
                                                 kv("angleVariance", real(30))));
        ParticleSystem* ps = addSystem("dead.plist");
        // A copy of the generator's state, taken after the system is created so that only draws
        // made during the frames count.
        Random before = Director::get().random();
        rt_.frames(10);
        // If nothing was drawn, the copy and the real generator are still in step and give the
        // same next number. With a variance of 0.01 some lifespans come out above zero, and the
        // draws for those particles put the two out of step.
        EXPECT_EQ(Director::get().random().next() == before.next(), variance == 0)
            << "random numbers spent on particles: " << (variance == 0 ? "none may be" : "some");
        EXPECT_TRUE(ps->isActive());
        ps->removeFromParent();
    }
}

TEST_F(Particles, ForeverUntilStoppedAndNeverOverFull) {
    writeFile("steady.plist", plainEmitter(20, 0.5, -1));
    ParticleSystem* ps = addSystem("steady.plist");
    // 20 particles over 0.5 s is 40 a second, or two every three frames. 300 frames span ten
    // lifetimes, long enough to settle near the cap; the lower bound of 18 leaves room for births
    // and deaths falling on different frames.
    rt_.frames(300);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GE(ps->particleCount(), 18);
    EXPECT_LE(ps->particleCount(), 20);
    ps->stopSystem();
    // One frame more than the 30 a particle lives, so even one born just before the stop is gone.
    rt_.frames(31);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, FreezeWithTheirSceneThroughAFade) {
    writeFile("steady.plist", plainEmitter(60, 1.0, -1));
    ParticleSystem* ps = addSystem("steady.plist");
    // One frame to start the clock, then ten births.
    rt_.frames(11);
    ASSERT_EQ(ps->particleCount(), 10);
    auto where = [&] {
        std::vector<float> at;
        for (const DrawCommand& c : rt_.director->buildDrawList()) {
            // Only textured commands count, since the particles here all use spark.png; anything
            // drawn without a texture is left out of the comparison.
            if (c.texture) at.insert(at.end(), {c.transform.tx, c.transform.ty});
        }
        return at;
    };
    const std::vector<float> before = where();
    rt_.director->replaceScene(Scene::create(), 1.0);
    // One frame short of the 30 that make up half of the one-second fade, so the old scene is
    // still the one being drawn.
    rt_.frames(29);  // the fade's first half: the old scene is frozen
    ASSERT_TRUE(rt_.director->isFading());
    EXPECT_EQ(ps->particleCount(), 10) << "emitted or died while frozen";
    EXPECT_EQ(where(), before) << "particles moved while frozen";
}

TEST_F(Particles, FlyAlongTheirAngleAndDrawInTheirColour) {
    // One particle (one a frame, for one frame), straight up at 60 units a second, red at half
    // alpha, 10 across; no texture file.
    writeFile("up.plist",
              plist(kv("maxParticles", "<integer>120</integer>") + kv("particleLifespan", real(2)) +
                    kv("duration", real(1.0 / 60)) + kv("angle", real(90)) + kv("speed", real(60)) +
                    kv("startParticleSize", real(10)) + kv("finishParticleSize", real(10)) +
                    kv("startColorGreen", real(0)) + kv("startColorBlue", real(0)) +
                    kv("startColorAlpha", real(0.5)) + kv("finishColorGreen", real(0)) +
                    kv("finishColorBlue", real(0)) + kv("finishColorAlpha", real(0.5))));
    ParticleSystem* ps = addSystem("up.plist", {300, 200});
    rt_.frames(31);  // the first frame starts its clock
    ASSERT_EQ(ps->particleCount(), 1);
    const DrawList list = rt_.director->buildDrawList();
    ASSERT_EQ(list.size(), 1u);
    const DrawCommand& cmd = list[0];
    EXPECT_EQ(cmd.texture, nullptr) << "no image: a solid square stands in";
    // Applying the transform to the quad gives the box in scene units, however the size is divided
    // between the two.
    const Rect box = cmd.transform.applyToRect(cmd.quad);
    EXPECT_NEAR(box.midX(), 300, 0.01);
    // The particle also moves in the frame it is born in: 30 frames after the clock starts, at one
    // unit a frame, make the full 30.
    EXPECT_NEAR(box.midY(), 200 + 30, 0.01);  // 0.5 s at 60 units a second
    EXPECT_NEAR(box.size.width, 10, 0.01);
    // Red is not in the file, so its 255 comes from the default. Alpha 0.5 of 255 is 127.5,
    // rounded up to 128.
    EXPECT_EQ(cmd.color, (Color4B{255, 0, 0, 128}));
    // Red at alpha 128 over black shows as 128. The square reaches only 5 units from its centre,
    // so the birthplace 30 units below must be black again.
    EXPECT_TRUE(shows(screenshot(), {{"the particle", {300, 230}, {128, 0, 0, 255}},
                                     {"where it was born", {300, 200}, kBlack}}));
}

// A burst of several shapes: the particles take the textures in turn (first, then the others in
// the file's order), and a missing extra name or an empty entry leaves nothing undrawn.
TEST_F(Particles, SeveralTexturesAreTakenInTurn) {
    writeFixturePng(dir_ / "heart.png", 8, 8, [](int, int) { return kWhite; });
    writeFixturePng(dir_ / "strip.png", 8, 8, [](int, int) { return kWhite; });
    // Six particles living 6 s means one birth a second, and the duration of 100 s keeps emission
    // going past the moment checked. The doubled comma is the empty entry, which must be dropped
    // from the list of names.
    writeFile("mixed.plist",
              plainEmitter(6, 6, 100,
                           kv("moreTextureFileNames", "<string>heart.png,,strip.png</string>")));
    EmitterConfig config;
    std::string error;
    ASSERT_TRUE(loadEmitterConfig((dir_ / "mixed.plist").string(), config, error)) << error;
    EXPECT_EQ(config.moreTextureFileNames, (std::vector<std::string>{"heart.png", "strip.png"}));
    writeFile("badmore.plist", plainEmitter(6, 10, 10, kv("moreTextureFileNames", real(1))));
    EXPECT_FALSE(loadEmitterConfig((dir_ / "badmore.plist").string(), config, error));
    EXPECT_NE(error.find("moreTextureFileNames must be a <string>"), std::string::npos) << error;

    addSystem("mixed.plist");
    rt_.frames(390);  // one born a second from 1 s, each living 6 s: six alive at 6.5 s
    // A multiset ignores draw order but keeps counts, so six particles over three textures must
    // give each name twice. A particle drawn without a texture would appear as an empty name and
    // fail the comparison.
    std::multiset<std::string> names;
    for (const DrawCommand& c : rt_.director->buildDrawList())
        names.insert(c.texture ? c.texture->name : "");
    EXPECT_EQ(names, (std::multiset<std::string>{"spark.png", "spark.png", "heart.png", "heart.png",
                                                 "strip.png", "strip.png"}));
}

TEST_F(Particles, ASeedReplaysExactly) {
    // Variance on many properties at once makes each particle depend on several random numbers, so
    // one draw too many or out of order changes the trace.
    const std::string busy =
        plist(kv("maxParticles", "<integer>50</integer>") + kv("particleLifespan", real(1)) +
              kv("particleLifespanVariance", real(0.5)) + kv("angleVariance", real(180)) +
              kv("speedVariance", real(50)) + kv("startParticleSizeVariance", real(8)) +
              kv("startColorVarianceRed", real(0.5)) + kv("sourcePositionVariancex", real(30)) +
              kv("rotationEndVariance", real(90)) + kv("gravityy", real(-100)) +
              kv("textureFileName", "<string>spark.png</string>"));
    writeFile("busy.plist", busy);
    auto run = [&](uint64_t seed) {
        // Each run starts the world again with its own seed, so nothing drawn in an earlier run
        // carries over.
        start(kDesignSize, false, seed);
        ParticleSystem* ps = addSystem("busy.plist");
        // The starting frame plus 0.75 s at 50 a second gives about 37 births. Lifespans run from
        // 0.5 to 1.5 s, so the 25 or so younger than half a second are all alive, which keeps the
        // count above the 20 required below.
        rt_.frames(46);
        std::vector<float> trace;
        for (const DrawCommand& c : rt_.director->buildDrawList()) {
            // Checks in this lambda must be EXPECT: a gtest ASSERT returns without a value, which
            // does not compile in a function that returns a vector.
            EXPECT_EQ(c.texture ? c.texture->name : "", "spark.png");
            // The trace covers rotation and scale (a, b), position, size and red, one group per
            // command in draw order, so a change of order also counts as a difference.
            trace.insert(trace.end(), {c.transform.a, c.transform.b, c.transform.tx, c.transform.ty,
                                       c.quad.size.width, static_cast<float>(c.color.r)});
        }
        EXPECT_GT(ps->particleCount(), 20);
        return trace;
    };
    const std::vector<float> first = run(42);
    // The floats are compared exactly, with no tolerance, because a replay has to repeat the same
    // arithmetic on the same numbers.
    EXPECT_EQ(run(42), first) << "the same seed drew differently";
    EXPECT_NE(run(43), first) << "the seed makes no difference";
}

}  // namespace
}  // namespace eng::rendertest
