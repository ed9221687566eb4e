/*
 * Feeds hand-made SDL events through the translator and checks what the game then reads from its
 * input state. Events are handed over one by one, and a frame step afterwards closes the batch and
 * makes it the current frame's input; key edges, pointers and text are read after that step. Some
 * effects do not wait for it: the result code of each event comes back at once, and the cursor
 * reacts while the event is handled. One input state and one translator live as long as a test, so
 * a key left down in one step is still down in the next.
 */
#include "platform/Input.hpp"
#include "platform/render/Cursor.hpp"
#include "platform/render/SdlInput.hpp"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>

namespace lb {
namespace {

// Builds SDL events by hand; no video subsystem is needed to translate them.
class RenderSdlInputTest : public ::testing::Test {
protected:
    // Only the key symbol and the repeat flag are filled in; the rest of the event stays zero. The
    // result is passed back for the tests that check how the event was taken.
    SdlInput::Result Key(SDL_Keycode sym, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return sdl_.Handle(e, input_);
    }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the fields written must be those of the event's type: a
        // position stored in the motion member would not be read correctly as a button event.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        sdl_.Handle(e, input_);
    }
    void Pad(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        sdl_.Handle(e, input_);
    }
    void Stick(Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = value;
        sdl_.Handle(e, input_);
    }
    // Ends one batch of events and starts the frame that sees it. The order matters: what the
    // translator still holds back, such as a merged mouse move, has to reach the input before the
    // frame begins.
    void Frame() {
        sdl_.EndOfPump(input_);
        input_.BeginFrame();
    }
    Input input_;
    SdlInput sdl_;
};

// One physical key and one game key it must drive. A key that drives two game keys, such as the
// left arrow with A and Left, takes two rows.
struct KeyCase {
    SDL_Keycode sym;
    lb::Key key;
};

TEST_F(RenderSdlInputTest, KeysReachTheGameKeys) {
    const KeyCase cases[] = {
        {SDLK_SPACE, lb::Key::Space},    {SDLK_a, lb::Key::A},         {SDLK_d, lb::Key::D},
        {SDLK_LEFT, lb::Key::A},         {SDLK_LEFT, lb::Key::Left},   {SDLK_RIGHT, lb::Key::D},
        {SDLK_UP, lb::Key::Space},       {SDLK_ESCAPE, lb::Key::Escape}, {SDLK_AC_BACK, lb::Key::Escape},
        {SDLK_RETURN, lb::Key::Return},  {SDLK_BACKSPACE, lb::Key::Backspace}, {SDLK_j, lb::Key::J},
        {SDLK_LCTRL, lb::Key::J},        {SDLK_LCTRL, lb::Key::LeftCtrl}, {SDLK_F11, lb::Key::F11},
        // "+" whether shifted or not, and the keypad's.
        {SDLK_PLUS, lb::Key::Plus},      {SDLK_EQUALS, lb::Key::Plus}, {SDLK_KP_PLUS, lb::Key::Plus},
        {SDLK_MINUS, lb::Key::Minus},    {SDLK_KP_MINUS, lb::Key::Minus},
    };
    for (const KeyCase& c : cases) {
        Key(c.sym, true);
        Frame();
        EXPECT_TRUE(input_.GetKeyDown(c.key)) << SDL_GetKeyName(c.sym);
        EXPECT_TRUE(input_.GetKey(c.key)) << SDL_GetKeyName(c.sym);
        // The release is needed for the next row as well: several rows share a game key, and one
        // still held would give no new key-down.
        Key(c.sym, false);
        Frame();
        EXPECT_TRUE(input_.GetKeyUp(c.key)) << SDL_GetKeyName(c.sym);
        EXPECT_FALSE(input_.GetKey(c.key)) << SDL_GetKeyName(c.sym);
    }
}

TEST_F(RenderSdlInputTest, KeyHeldThroughTwoSourcesIsReleasedByTheLastOne) {
    // A game key counts the sources holding it. It goes down with the first and up with the last,
    // so letting go of the arrow while the letter is held must not make the player stop.
    Key(SDLK_a, true);
    Frame();
    Key(SDLK_LEFT, true); // A is already held: no second key-down
    Frame();
    EXPECT_FALSE(input_.GetKeyDown(lb::Key::A));
    Key(SDLK_LEFT, false);
    Frame();
    EXPECT_TRUE(input_.GetKey(lb::Key::A));
    EXPECT_FALSE(input_.GetKeyUp(lb::Key::A));
    // Left has only the arrow as its source here, so it is released although A, driven by the same
    // arrow, stays held.
    EXPECT_TRUE(input_.GetKeyUp(lb::Key::Left));
    Key(SDLK_a, false);
    Frame();
    EXPECT_TRUE(input_.GetKeyUp(lb::Key::A));

    // The controller's sources come after every keyboard key: the d-pad's right is the
    // highest of them all.
    Key(SDLK_RIGHT, true);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Frame();
    Key(SDLK_RIGHT, false);
    Frame();
    EXPECT_TRUE(input_.GetKey(lb::Key::Right)) << "the d-pad still holds it";
    Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Frame();
    EXPECT_TRUE(input_.GetKeyUp(lb::Key::Right));
}

TEST_F(RenderSdlInputTest, RepeatsAreIgnoredAndF11AsksForFullscreen) {
    Key(SDLK_SPACE, true);
    Frame();
    // A repeat must not look like a new press, or holding the jump key would jump again and again.
    // The key itself stays held.
    EXPECT_EQ(Key(SDLK_SPACE, true, true), SdlInput::Result::Ignored);
    Frame();
    EXPECT_FALSE(input_.GetKeyDown(lb::Key::Space));
    EXPECT_TRUE(input_.GetKey(lb::Key::Space));
    EXPECT_EQ(Key(SDLK_F11, true), SdlInput::Result::ToggleFullscreen);
    // Fullscreen is asked for on the press alone; if the release asked too, each tap would switch
    // twice.
    EXPECT_EQ(Key(SDLK_F11, false), SdlInput::Result::Handled);
    EXPECT_EQ(Key(SDLK_SEMICOLON, true), SdlInput::Result::Ignored); // a key the game has no name for
}

TEST_F(RenderSdlInputTest, MouseActsAsFingerZeroAndTouchesAsTheirIdPlusOne) {
    Mouse(SDL_MOUSEMOTION, 5, 5);
    Mouse(SDL_MOUSEMOTION, 10, 20);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
    // These moves come before the finger event but are listed after it: motion is held back and
    // merged until a mouse button event or the end of the batch, which keeps the press at the
    // place the mouse had reached.
    Mouse(SDL_MOUSEMOTION, 30, 40);
    Mouse(SDL_MOUSEMOTION, 35, 45);
    // SDL's copy of a touch as a mouse event: the finger event below carries it.
    Mouse(SDL_MOUSEBUTTONDOWN, 99, 99, SDL_TOUCH_MOUSEID);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 1;
    // The id is moved up by one so that a finger with id 0 cannot be confused with the mouse,
    // which is pointer 0. Finger 3 therefore arrives as pointer 4.
    f.tfinger.fingerId = 3;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    sdl_.Handle(f, input_);
    Frame();
    const auto& p = input_.pointersThisFrame();
    // Four and not five: the press marked as coming from a touch is dropped, otherwise one tap
    // would press twice.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].phase, PointerPhase::Move); // two moves merged into the last
    EXPECT_EQ(p[0].position, Vector2(10, 20));
    EXPECT_EQ(p[1].phase, PointerPhase::Press);
    EXPECT_EQ(p[1].pointerId, 0);
    EXPECT_EQ(p[2].phase, PointerPhase::Press);
    EXPECT_EQ(p[2].pointerId, 4);
    // SDL gives finger positions as fractions of the window, here scaled to the 1280 x 720 logical
    // screen: 0.5 * 1280 = 640 and 0.25 * 720 = 180.
    EXPECT_EQ(p[2].position, Vector2(640, 180));
    EXPECT_EQ(p[3].phase, PointerPhase::Move);
    EXPECT_EQ(p[3].position, Vector2(35, 45));
}

TEST_F(RenderSdlInputTest, ControllerButtonsAndStick) {
    Pad(SDL_CONTROLLER_BUTTON_A, true);
    Pad(SDL_CONTROLLER_BUTTON_X, true);
    Pad(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_TRUE(input_.GetKeyDown(lb::Key::Space));
    EXPECT_TRUE(input_.GetKeyDown(lb::Key::J));
    EXPECT_TRUE(input_.GetKeyDown(lb::Key::Escape));

    // The lowest value of a signed 16-bit axis is one further from zero than the highest, so
    // dividing by 32767 alone would go slightly past -1. The result has to be -1 itself.
    Stick(-32768);
    Frame();
    ASSERT_TRUE(input_.axisOverride());
    EXPECT_FLOAT_EQ(*input_.axisOverride(), -1);
    Stick(3000); // inside the dead zone: centred
    Frame();
    // Centred still means an override of 0, not an absent one; the value is read through the
    // optional.
    EXPECT_FLOAT_EQ(*input_.axisOverride(), 0);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Frame();
    EXPECT_FLOAT_EQ(*input_.axisOverride(), 1);
    Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Frame();
    // With the d-pad released the stick counts again, and its last value of 3000 is still inside
    // the dead zone.
    EXPECT_FLOAT_EQ(*input_.axisOverride(), 0);
}

TEST_F(RenderSdlInputTest, TextAndQuit) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // Typed text arrives as UTF-8 in a fixed buffer inside the event. These two letters take two
    // bytes each, and they must come through whole.
    std::strcpy(t.text.text, "ñá");
    sdl_.Handle(t, input_);
    Frame();
    EXPECT_EQ(input_.textThisFrame(), "ñá");
    SDL_Event q{};
    q.type = SDL_QUIT;
    EXPECT_EQ(sdl_.Handle(q, input_), SdlInput::Result::Quit);
}

// Losing the focus or being minimised reaches the game for one frame (it pauses there).
TEST_F(RenderSdlInputTest, FocusLossAndMinimisingReachTheGameOnce) {
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        EXPECT_EQ(sdl_.Handle(e, input_), SdlInput::Result::Handled);
        Frame();
        EXPECT_TRUE(input_.focusLostThisFrame());
        // A second frame with no event in between shows that the flag is cleared by itself and
        // does not need the focus to return.
        Frame();
        EXPECT_FALSE(input_.focusLostThisFrame());
    }
    SDL_Event gained{};
    gained.type = SDL_WINDOWEVENT;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    sdl_.Handle(gained, input_);
    Frame();
    EXPECT_FALSE(input_.focusLostThisFrame()) << "coming back does not resume by itself";
}

// The mouse works as a finger: while it is used the cursor stays on screen even where the
// game hides it; a key, a touch or the controller puts it away.
TEST_F(RenderSdlInputTest, TheCursorShowsWhileTheMouseIsInUse) {
    // The cursor's state lives outside the fixture, so both of its parts are set to a known value
    // first. It is shown when the game wants it visible or the mouse is in use.
    Cursor::SetVisible(false);
    Cursor::NoteMouseInUse(false);
    EXPECT_FALSE(Cursor::IsShown());
    Mouse(SDL_MOUSEMOTION, 10, 10);
    EXPECT_TRUE(Cursor::IsShown());
    EXPECT_FALSE(Cursor::IsVisible()) << "what the game asked for is kept";
    // No frame step is needed in this test, as the switch happens while each event is handled.
    Key(SDLK_d, true);
    EXPECT_FALSE(Cursor::IsShown());
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    EXPECT_TRUE(Cursor::IsShown());
    Pad(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_FALSE(Cursor::IsShown());
    Mouse(SDL_MOUSEMOTION, 20, 10);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    sdl_.Handle(finger, input_);
    EXPECT_FALSE(Cursor::IsShown());
    Cursor::SetVisible(true);
    EXPECT_TRUE(Cursor::IsShown());
}

TEST_F(RenderSdlInputTest, RemappedKeysAndButtonsDriveTheirActions) {
    // Game code keeps reading Space for a jump whatever the player has bound; the binding decides
    // which physical key or button turns Space on.
    ASSERT_EQ(input_.bindings().BindKey(PlayerAction::Jump, lb::Key::W), KeyBindings::Result::Bound);
    ASSERT_EQ(input_.bindings().BindButton(PlayerAction::Jump, PadButton::B), KeyBindings::Result::Bound);
    ASSERT_EQ(input_.bindings().BindButton(PlayerAction::Left, PadButton::LeftShoulder), KeyBindings::Result::Bound);
    Key(SDLK_SPACE, true);
    Frame();
    EXPECT_FALSE(input_.GetKey(lb::Key::Space));
    Key(SDLK_SPACE, false);
    Key(SDLK_w, true);
    Frame();
    EXPECT_TRUE(input_.GetKeyDown(lb::Key::Space));
    // W has to be let go before the old button is tried, since it would otherwise still hold Space
    // and hide whether A does anything.
    Key(SDLK_w, false);
    Frame();
    Pad(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_FALSE(input_.GetKey(lb::Key::Space));
    Pad(SDL_CONTROLLER_BUTTON_A, false);
    Pad(SDL_CONTROLLER_BUTTON_B, true);
    Frame();
    EXPECT_TRUE(input_.GetKeyDown(lb::Key::Space));
    Pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    Frame();
    // Comparing the optional itself with -1 also fails when no override is set, so no separate
    // check is needed.
    EXPECT_EQ(input_.axisOverride(), -1.0f);
}

} // namespace
} // namespace lb
