/*
 * Feeds hand-made SDL events to the input translator and checks what comes out on two paths:
 * touches and keys, which travel through a headless director to a logging layer, and window
 * signals, which are returned to the caller. The translator keeps state between events (pressed
 * mouse, fingers down, focus, minimised), so the order of events within a test matters.
 */
#include "engine/sdl/input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/headless/headless.h"

namespace {

using eng::sdl::WindowSignal;

// A headless director whose running scene logs every touch and key event it is given.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/gf-input-XXXXXX";
        dir = mkdtemp(pattern);
        eng::headless::Options o;
        o.writableDir = dir;
        o.softwareRenderer = false;
        rt = eng::headless::makeRuntime(std::move(o));
        auto scene = eng::Scene::create();
        auto layer = eng::Layer::create();
        // Builds one listener per touch phase. An entry is the phase followed by " id:x,y" for
        // each touch in the call, so one log entry stands for one listener call, however many
        // touches it carries.
        auto say = [this](const char* phase) {
            return [this, phase](const eng::Touches& ts) {
                std::string s = phase;
                char buf[64];
                for (const eng::Touch& t : ts) {
                    std::snprintf(buf, sizeof buf, " %d:%g,%g", t.id, t.location.x, t.location.y);
                    s += buf;
                }
                log.push_back(s);
            };
        };
        layer->setTouchListener({say("began"), say("moved"), say("ended"), say("cancelled")});
        layer->setKeyListener([this](int k) { log.push_back("key " + std::to_string(k)); });
        scene->addChild(std::move(layer));
        rt.director->runWithScene(std::move(scene));
    }
    void TearDown() override {
        // The director goes first, while the log its scene's listeners write to and the folder it
        // was given still exist.
        rt.director.reset();
        std::filesystem::remove_all(dir);
    }
    // Runs one frame after the event so that the log can be checked straight away. The signal is
    // the translator's own answer, taken before that frame.
    WindowSignal feed(const SDL_Event& e) {
        const WindowSignal s = input.handle(e, *rt.director, window);
        rt.frames(1);
        return s;
    }
    // SDL_Event is a union, so motion and button events must each fill their own member. A `which`
    // of SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y, e.motion.which = which;
        } else {
            e.button.x = x, e.button.y = y, e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, not pixels as for the mouse.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id, e.tfinger.x = x, e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    std::filesystem::path dir;
    eng::headless::Runtime rt;
    eng::sdl::InputTranslator input;
    eng::Size window{800, 600};  // stretched: x by 1.28, y by 1.28 and flipped
    std::vector<std::string> log;
};

TEST_F(InputTest, TheMouseIsOneFingerInDesignSpace) {
    feed(mouse(SDL_MOUSEMOTION, 10, 10));  // not pressed: nothing
    feed(mouse(SDL_MOUSEBUTTONDOWN, 0, 600));
    // 400 * 1.28 = 512 across, and (600 - 300) * 1.28 = 384 up from the bottom.
    feed(mouse(SDL_MOUSEMOTION, 400, 300));
    feed(mouse(SDL_MOUSEBUTTONUP, 800, 0));
    // Touches SDL also reports as a mouse are left to the finger events.
    feed(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
    const std::vector<std::string> want = {"began 0:0,0", "moved 0:512,384", "ended 0:1024,768"};
    EXPECT_EQ(log, want);
}

TEST_F(InputTest, RealTouchesListEveryFingerFirstFingerFirst) {
    feed(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    // SDL's ids 77 and 12 become 1 and 2 in order of arrival; 0 is the mouse. The y of 0.75 flips
    // to (1 - 0.75) * 768 = 192.
    feed(finger(SDL_FINGERDOWN, 12, 0.25f, 0.75f));
    feed(finger(SDL_FINGERMOTION, 12, 0.0f, 1.0f));
    feed(finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    feed(finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f));  // never came down: ignored
    // A move lists both fingers though only the second moved, while began and ended carry just the
    // finger that changed.
    const std::vector<std::string> want = {"began 1:512,384", "began 2:256,192",
                                           "moved 1:512,384 2:0,0", "ended 1:512,384"};
    EXPECT_EQ(log, want);
    EXPECT_EQ(input.fingersDown(), 1);
}

TEST_F(InputTest, BackKeysAndFullScreen) {
    // The three back keys are logged as key 6 on release; the letter reaches the scene as nothing,
    // so four events leave three entries.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK, SDLK_a})
        EXPECT_EQ(feed(key(SDL_KEYUP, k)), WindowSignal::None);
    EXPECT_EQ(log, (std::vector<std::string>{"key 6", "key 6", "key 6"}));
    EXPECT_EQ(feed(key(SDL_KEYDOWN, SDLK_F11)), WindowSignal::ToggleFullscreen);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(feed(quit), WindowSignal::Quit);
}

TEST_F(InputTest, FocusAndMinimiseSendTheAppAwayOnceAndBackOnce) {
    // Losing focus and being minimised are two reasons for one absence: the first sends
    // Background, and Foreground waits until neither holds.
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), WindowSignal::Background);
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), WindowSignal::None);
    // Focus can come back to a minimised window before it shows: not yet.
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), WindowSignal::None);
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_RESTORED)), WindowSignal::Foreground);
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), WindowSignal::None);
    // Minimising alone, with no loss of focus reported, is enough to go away and come back.
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_MINIMIZED)), WindowSignal::Background);
    EXPECT_EQ(feed(windowEvent(SDL_WINDOWEVENT_RESTORED)), WindowSignal::Foreground);
}

TEST_F(InputTest, LeavingCancelsTheTouchesInProgress) {
    feed(mouse(SDL_MOUSEBUTTONDOWN, 400, 300));
    feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    // Called directly rather than through feed, so the test runs the frame itself.
    input.cancelAll(*rt.director);
    rt.frames(1);
    EXPECT_FALSE(input.mouseDown());
    EXPECT_EQ(input.fingersDown(), 0);
    // The mouse and the finger are cancelled in separate calls, each at its last position.
    const std::vector<std::string> want = {"began 0:512,384", "began 1:512,384",
                                           "cancelled 0:512,384", "cancelled 1:512,384"};
    EXPECT_EQ(log, want);
    // The release that follows belongs to no touch any more.
    feed(mouse(SDL_MOUSEBUTTONUP, 400, 300));
    EXPECT_EQ(log.size(), 4u);
}

}  // namespace
