// The window platform under SDL's dummy video driver: events reach zel::Input (without touches and
// their synthetic mouse copies counting twice), the Back key, the key hook, quitting, and screenshots.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/sdl_window.h"
#include "sdl_test_assets.h"

namespace zel::sdl {
namespace {

using namespace zel::testing_sdl;

// Feeds hand-made SDL events to a real window platform and checks what the world makes of them. A
// test pushes events onto SDL's queue, calls run_frame(), which delivers them and steps the world,
// and then reads the world's Input or what a hook recorded. Nothing pushed has an effect before
// that frame, so the order is push, step, check. SetUp() builds the platform on the fixture's
// world and adds a camera with a known background.
class WindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { forget_display(); }
    void SetUp() override {
        WindowOptions o;
        o.asset_dir = assets.dir();
        // Without VSync the frame rate set on the world's clock does the pacing, which the test of
        // run() measures.
        o.vsync = false;
        // Built here and not as a member initialiser so that ok() can be asserted; when SetUp()
        // fails fatally, gtest skips the test body.
        platform = std::make_unique<SdlWindowPlatform>(world, o);
        ASSERT_TRUE(platform->ok());
        GameObject& cam = world.create("Main Camera");
        cam.add<Camera>().background = kBackground;
    }
    // SDL_PushEvent copies the event, so a local one will do. It returns 1 only when the event was
    // queued; 0 means filtered out. A failed assert leaves this helper but not the test that
    // called it.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void mouse_button(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        // SDL sets this to SDL_TOUCH_MOUSEID on mouse events it makes up from touches; 0 stands
        // for an ordinary mouse here.
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    // SDL gives touch positions as fractions of the window, not pixels: on 540 x 960, (0.5, 0.25)
    // is pixel (270, 240). The touch device is always 1, so fingers differ by id alone.
    void finger(Uint32 type, float x, float y, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    void key(SDL_Keycode k, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.repeat = repeat ? 1 : 0;
        push(e);
    }

    // The platform works on the world and reads from the folder, so it is declared last and
    // destroyed first.
    TempAssets assets;
    World world;
    std::unique_ptr<SdlWindowPlatform> platform;
};

TEST_F(WindowTest, OpensPortraitAndTellsTheWorldItsSize) {
    // No frame has run yet, so the size must be set while the platform is being built.
    EXPECT_EQ(world.screen_size(), (Vec2{540, 960}));
    EXPECT_STREQ(SDL_GetWindowTitle(platform->window()), "Zelvano");
    EXPECT_NE(SDL_GetWindowFlags(platform->window()) & SDL_WINDOW_RESIZABLE, 0u);
}

TEST_F(WindowTest, MouseReachesInputInPixels) {
    mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20);
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    EXPECT_TRUE(world.input().pointer_down());
    EXPECT_EQ(world.input().pointer_position(), (Vec2{10, 20}));
    mouse_button(SDL_MOUSEBUTTONUP, 30, 40);
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    EXPECT_TRUE(world.input().pointer_up());
    EXPECT_FALSE(world.input().pointer_held());
}

TEST_F(WindowTest, OneFingerIsThePointerAndItsMouseCopyIsIgnored) {
    finger(SDL_FINGERDOWN, 0.5f, 0.25f, 7);
    mouse_button(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
    finger(SDL_FINGERDOWN, 0.9f, 0.9f, 8);                       // a second finger
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    EXPECT_TRUE(world.input().pointer_down());
    // Only finger 7 counts. Taking the mouse copy would give (1, 1), and the second finger (486,
    // 864).
    EXPECT_EQ(world.input().pointer_position(), (Vec2{270, 240}));
    finger(SDL_FINGERUP, 0.9f, 0.9f, 8);  // not the pointer's finger
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    EXPECT_TRUE(world.input().pointer_held());
    finger(SDL_FINGERUP, 0.1f, 0.1f, 7);
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    EXPECT_TRUE(world.input().pointer_up());
    // The release moves the pointer too: 0.1 of 540 is 54 and 0.1 of 960 is 96.
    EXPECT_EQ(world.input().pointer_position(), (Vec2{54, 96}));
}

TEST_F(WindowTest, EscapeAndAndroidBackAreBackOtherKeysGoToTheHook) {
    std::vector<SDL_Keycode> keys;
    WindowHooks hooks;
    hooks.on_key = [&](SDL_Keycode k, std::uint16_t) { keys.push_back(k); };
    platform->set_hooks(hooks);
    key(SDLK_ESCAPE);
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    EXPECT_TRUE(world.input().back_pressed());
    key(SDLK_AC_BACK);
    key(SDLK_s);
    key(SDLK_s, true);  // auto-repeat
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    EXPECT_TRUE(world.input().back_pressed());
    // One entry from four key events: the two back keys never reach the hook, and the repeated s
    // is dropped.
    EXPECT_EQ(keys, (std::vector<SDL_Keycode>{SDLK_s}));
}

// A focused text field, as the coupon entry is: it asks for the keyboard every frame it is up.
struct AsksForText : ComponentOf<AsksForText> {
    bool asking = true;
    std::string seen;
    void update() override {
        // Gathers text over all steps, so a test need not know which frame delivers it.
        seen += world().input().typed_text();
        // The request holds for one step only. Once a field stops renewing it, the platform
        // switches text input off after that step.
        if (asking) world().input().request_text_input();
    }
};

TEST_F(WindowTest, TypedTextReachesAFieldOnlyWhileOneAsksAndBackspaceErases) {
    auto text = [this](const char* t) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array; SDL_strlcpy cuts to that size and always ends
        // it with a zero.
        SDL_strlcpy(e.text.text, t, sizeof e.text.text);
        push(e);
    };
    std::vector<SDL_Keycode> keys;
    WindowHooks hooks;
    hooks.on_key = [&](SDL_Keycode k, std::uint16_t) { keys.push_back(k); };
    platform->set_hooks(hooks);
    text("x");  // nobody types yet: dropped
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    auto& field = world.create("FIELD").add<AsksForText>();
    ASSERT_TRUE(platform->run_frame(1.0 / 60));  // the field asks; the keyboard turns on after the step
    EXPECT_TRUE(SDL_IsTextInputActive());
    text("AB");
    key(SDLK_BACKSPACE);
    key(SDLK_BACKSPACE, true);  // a held erase repeats
    key(SDLK_s);                // a letter types, it is no shortcut now
    text("C");
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    // Letters and erases arrive in the order they were pushed, with each backspace as \b. Its
    // repeat counts here, unlike the repeat of a shortcut key.
    EXPECT_EQ(field.seen, "AB\b\bC");
    EXPECT_TRUE(keys.empty());
    field.asking = false;
    // This step runs without a request, which turns the keyboard off, so the D pushed next is
    // dropped.
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    EXPECT_FALSE(SDL_IsTextInputActive());
    text("D");
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    EXPECT_EQ(field.seen, "AB\b\bC");
}

TEST_F(WindowTest, EventHookCanSwallowEvents) {
    WindowHooks hooks;
    // Returning true consumes the event before it gets to Input; false lets it through.
    hooks.on_event = [](const SDL_Event& e) { return e.type == SDL_MOUSEBUTTONDOWN; };
    platform->set_hooks(hooks);
    mouse_button(SDL_MOUSEBUTTONDOWN, 10, 20);
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    EXPECT_FALSE(world.input().pointer_down());
}

TEST_F(WindowTest, QuitEndsTheLoopWithoutAnotherStep) {
    ASSERT_TRUE(platform->run_frame(1.0 / 60));
    // Taken after one normal frame, so an equal count later means that the quitting frame did not
    // step the world.
    const auto frames = world.clock().frame_count();
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_FALSE(platform->run_frame(1.0 / 60));
    EXPECT_TRUE(platform->quitting());
    EXPECT_EQ(world.clock().frame_count(), frames);
    platform->run();  // returns at once
}

TEST_F(WindowTest, RunStepsWithRealFrameLengthsUntilQuit) {
    WindowHooks hooks;
    int frames = 0;
    hooks.on_event = [&](const SDL_Event&) { return false; };
    platform->set_hooks(hooks);
    // 100 frames a second is 10 ms each, so five frames take about 40 to 50 ms; the check for 30
    // leaves room for timer error.
    world.clock().set_target_frame_rate(100);
    // Quit after a few frames, from inside the loop.
    GameObject& o = world.create("Quitter");
    struct Quitter : ComponentOf<Quitter> {
        int* frames = nullptr;
        SdlWindowPlatform* p = nullptr;
        void update() override {
            // Quits in the middle of a step. The counter staying at 5 shows that run() starts no
            // further step afterwards.
            if (++*frames == 5) p->quit();
        }
    };
    Quitter& q = o.add<Quitter>();
    q.frames = &frames;
    q.p = platform.get();
    const Uint64 start = SDL_GetTicks64();
    platform->run();
    const Uint64 spent = SDL_GetTicks64() - start;
    EXPECT_EQ(frames, 5);
    EXPECT_GT(world.clock().unscaled_time(), 0.02);  // real lengths, not zero
    EXPECT_GE(spent, 30u) << "paced to 100 frames a second without VSync";
}

TEST_F(WindowTest, ScreenshotSavesTheCurrentPicture) {
    const std::string png = assets.path("window.png");
    // No frame has been run, so screenshot() itself has to draw the world for the background to
    // show up.
    ASSERT_TRUE(platform->screenshot(png));
    SurfacePtr shot(IMG_Load(png.c_str()));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    // A loaded PNG may have another pixel layout; four bytes per pixel are needed to read it as
    // Uint32 below.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    Uint8 r, g, b;
    // pitch is in bytes, so dividing by 4 gives pixels per row. With a pitch of 2160 the index is
    // 480 * 540 + 270 = 259470, the centre of the picture.
    SDL_GetRGB(static_cast<const Uint32*>(argb->pixels)[480 * argb->pitch / 4 + 270], argb->format, &r, &g,
               &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    // The background's blue is 0.25, and 0.25 * 255 = 63.75, which may be stored as 63 or 64.
    EXPECT_NEAR(b, 64, 1);
}

}  // namespace
}  // namespace zel::sdl
