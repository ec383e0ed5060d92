/*
 * Pushes hand-made events into SDL's own queue and checks what the engine makes of them after one
 * step. The fixture starts the SDL platform offscreen on a scene with nothing in it, and its
 * static helpers each fill in one kind of event and queue it. Nothing reaches the engine until
 * Step pumps the queue and runs a frame, so each check comes after a Step.
 */
#include <cstdlib>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "RenderedFixture.h"
#include "engine/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace sn {
namespace {

// Window events as SDL delivers them, turned into the engine's pointer, back button, pause and quit.
struct PlatformEvents : ::testing::Test {
    Engine engine;
    SdlPlatform platform{SdlPlatform::Config::Unpaced()};
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it must be set before Init.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The scene builds no nodes, so nothing in it can react to the input the tests send.
        engine.scenes.Register(0, "Empty", [](Scene&) {});
        engine.scenes.LoadNow(0);
        ASSERT_TRUE(platform.Init(engine)) << "no offscreen GLES 3.0 context (Mesa EGL) on this machine";
        Step();  // whatever the window system says at start
    }
    // GoogleTest calls this even when the ASSERT in SetUp has failed, so Shutdown is also reached
    // after an Init that did not succeed.
    void TearDown() override { platform.Shutdown(engine); }
    // The order matters: events are pumped first so that the frame that follows works with them.
    // Events pushed between two calls arrive together in one step.
    void Step() {
        platform.PumpEvents(engine);
        engine.Frame(platform.FrameSeconds(engine));
    }
    // SDL_PushEvent copies the event into the queue and returns 1 when it was added, 0 when a
    // filter dropped it and a negative number on an error.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    // Finger positions are fractions of the window from 0 to 1, with y running down, unlike the
    // mouse's whole window coordinates.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    static void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }
    static void Key(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        Push(e);
    }
};

TEST_F(PlatformEvents, TheScreenIsTheDrawableInPixels) {
    EXPECT_EQ(engine.screen.width, platform.DrawableWidth());
    EXPECT_EQ(engine.screen.height, platform.DrawableHeight());
    EXPECT_EQ(engine.screen.width, 540);
    EXPECT_EQ(engine.screen.height, 960);
    EXPECT_FLOAT_EQ(engine.screen.dpiScale, 1.0f);
}

TEST_F(PlatformEvents, MouseAndTheFirstFingerAreThePointerWithYUp) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    Step();
    EXPECT_TRUE(engine.input.Pressed());
    // SDL counts y down from the top, so 200 on a screen 960 high becomes 960 - 200 = 760.
    EXPECT_EQ(engine.input.Position(), glm::vec2(100, 760));
    Mouse(SDL_MOUSEBUTTONUP, 110, 210);
    Step();
    EXPECT_TRUE(engine.input.Released());

    // The mouse SDL makes up from a touch is not a second pointer.
    Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);
    Step();
    EXPECT_FALSE(engine.input.Pressed());

    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored
    Step();
    EXPECT_TRUE(engine.input.Held());
    // The first finger's place in pixels: 0.5 * 540 = 270 across and (1 - 0.25) * 960 = 720 up.
    EXPECT_EQ(engine.input.Position(), glm::vec2(270, 720));
    // Lifting the ignored finger must not release the pointer, which goes on following finger 7.
    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    Step();
    EXPECT_TRUE(engine.input.Held());
    EXPECT_EQ(engine.input.Position(), glm::vec2(135, 480));
    Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    Step();
    EXPECT_TRUE(engine.input.Released());
}

TEST_F(PlatformEvents, FocusAndMinimisePauseTheGameAndBackAndCloseQuit) {
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Step();
    EXPECT_TRUE(engine.app.paused);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Step();
    EXPECT_FALSE(engine.app.paused);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    Step();
    EXPECT_TRUE(engine.app.paused);
    Window(SDL_WINDOWEVENT_RESTORED);
    Step();
    EXPECT_FALSE(engine.app.paused);

    Key(SDLK_ESCAPE);
    Step();
    EXPECT_TRUE(engine.input.BackPressed());
    EXPECT_FALSE(engine.app.quitRequested);
    // Until this is set, the back button is only reported as input; from here on it also asks to
    // quit.
    engine.app.quitOnBack = true;
    Key(SDLK_ESCAPE);
    Step();
    EXPECT_TRUE(engine.app.quitRequested);

    // Cleared so that the check below can pass only through the SDL_QUIT event.
    engine.app.quitRequested = false;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Step();
    EXPECT_TRUE(engine.app.quitRequested);
}

}  // namespace
}  // namespace sn
