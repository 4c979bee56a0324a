/*
 * Feeds hand-made SDL events to InputTranslator and compares the calls it makes with a list of
 * expected text lines. The helper functions build the events, the translator converts window
 * positions through the view into design coordinates, and RecordingSink writes down what arrives
 * in order. The translator keeps state between events, such as pressed buttons, finger ids and
 * whether the window is minimised, so the order of the handle() calls matters in the touch and
 * window tests.
 */
#include "engine/host/InputTranslator.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/host/HostInputSink.h"
#include "engine/render/GLView.h"

namespace engine {
namespace {

// Records every call as one line of text.
class RecordingSink : public HostInputSink {
public:
    // One shared list for all kinds of call, so a comparison checks their order as well as their
    // content.
    std::vector<std::string> calls;
    void touchesBegan(const std::vector<HostTouch>& t) override { record("began", t); }
    void touchesMoved(const std::vector<HostTouch>& t) override { record("moved", t); }
    void touchesEnded(const std::vector<HostTouch>& t) override { record("ended", t); }
    void touchesCancelled(const std::vector<HostTouch>& t) override { record("cancelled", t); }
    void keyBack() override { calls.push_back("back"); }
    void textInput(const std::string& text) override { calls.push_back("text " + text); }
    void textEditing(const std::string& text) override { calls.push_back("editing " + text); }
    void deleteBackward() override { calls.push_back("delete"); }
    void enterBackground() override { calls.push_back("background"); }
    void enterForeground() override { calls.push_back("foreground"); }
    void frameResized(int w, int h) override {
        calls.push_back("resized " + std::to_string(w) + "x" + std::to_string(h));
    }
    void quit() override { calls.push_back("quit"); }

private:
    // Joins all touches of one call into one line, such as "cancelled 0@110,590 1@480,480", so a
    // test can tell one call with two touches from two calls.
    void record(const char* what, const std::vector<HostTouch>& touches) {
        std::ostringstream line;
        line << what;
        for (const HostTouch& t : touches)
            line << " " << t.id << "@" << t.location.x << "," << t.location.y;
        calls.push_back(line.str());
    }
};

SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse, which uses
// pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class InputTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A 1920x1280 window showing the 960x640 design: scale 2, y up.
        view.setFrameSize(1920, 1280);
        // The fixed height gives the scale 1280 / 640 = 2, and the visible width is then 1920 / 2
        // = 960, which matches the design exactly.
        view.setDesignResolutionSize(960, 640, ResolutionPolicy::FixedHeight);
    }
    GLView view;
    RecordingSink sink;
    // Declared last because it is built from the two members above. It is also built before
    // SetUp() sizes the view, so it has to ask the view for the scale when an event arrives.
    InputTranslator input{view, sink};
};

TEST_F(InputTranslatorTest, MouseDragIsOneTouchInDesignCoordinates) {
    input.handle(mouseMotion(10, 10));  // no button: nothing
    // Pixel (200, 80) becomes x = 200 / 2 = 100 and y = 640 - 80 / 2 = 600.
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 80));
    input.handle(mouseMotion(220, 100));
    input.handle(mouseButton(SDL_MOUSEBUTTONUP, 240, 120));
    // The button is up again, so this motion gives no call.
    input.handle(mouseMotion(260, 140));
    EXPECT_EQ(sink.calls,
              (std::vector<std::string>{"began 0@100,600", "moved 0@110,590", "ended 0@120,580"}));
}

TEST_F(InputTranslatorTest, FingersGetTheirOwnIdsForMultiTouch) {
    input.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    // The mouse uses id 0 and fingers count from 1, so this second finger gets 2. Its place is
    // 0.25 * 1920 / 2 = 240 and 640 - 0.75 * 1280 / 2 = 160.
    input.handle(finger(SDL_FINGERDOWN, 99, 0.25f, 0.75f));
    input.handle(finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
    input.handle(finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    input.handle(finger(SDL_FINGERDOWN, 55, 0, 0));   // reuses the freed id 1
    input.handle(finger(SDL_FINGERUP, 12345, 0, 0));  // unknown finger: ignored
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"began 1@480,320", "began 2@240,160", "moved 1@480,480",
                                                    "ended 1@480,480", "began 1@0,640"}));
    // Fingers 99 and 55 are still down; the release of the unknown finger must not change the
    // count.
    EXPECT_EQ(input.activeTouchCount(), 2u);
}

TEST_F(InputTranslatorTest, MinimiseCancelsTouchesWhereTheyLastWereAndGoesToTheBackgroundOnce) {
    input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 200, 80));
    input.handle(mouseMotion(220, 100));
    input.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    input.handle(finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f));
    // Drops the began and moved lines, leaving what the window events cause.
    sink.calls.clear();
    // A window event carries no touch position, so the translator has to remember the last one of
    // each touch. The repeat below must not send a second "background".
    input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));
    input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED));  // not minimised any more: nothing
    EXPECT_EQ(sink.calls,
              (std::vector<std::string>{"cancelled 0@110,590 1@480,480", "background", "foreground"}));
    EXPECT_EQ(input.activeTouchCount(), 0u);
}

TEST_F(InputTranslatorTest, KeysTextAndQuit) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    input.handle(key);
    key.key.keysym.sym = SDLK_BACKSPACE;
    input.handle(key);
    // SDL sends no text event for Return, so the translator itself turns the key into a line
    // break.
    key.key.keysym.sym = SDLK_RETURN;
    input.handle(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is a fixed array inside the event; snprintf() with its size keeps the copy in
    // bounds and terminated.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "ab");
    input.handle(text);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input.handle(quit);
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"back", "delete", "text \n", "text ab", "quit"}));
}

// An input method's composition (pinyin turning into characters) is passed on while it is typed; the
// chosen characters arrive as text input, and an empty composition ends it.
TEST_F(InputTranslatorTest, CompositionOfAnInputMethodIsPassedOn) {
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::snprintf(editing.edit.text, sizeof editing.edit.text, "%s", "nong");
    input.handle(editing);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "农");
    input.handle(text);
    // A zero first byte makes the composition empty. It must still be passed on, or the receiver
    // would go on showing "nong".
    editing.edit.text[0] = 0;
    input.handle(editing);
    // A long composition comes in its own heap text.
    const std::string longText(40, 'x');
    SDL_Event extended{};
    extended.type = SDL_TEXTEDITING_EXT;
    // SDL's rule for this event is that its receiver releases the text with SDL_free(), so it has
    // to come from SDL's allocator. Forty characters would not fit the 32-byte array of the plain
    // editing event.
    extended.editExt.text = SDL_strdup(longText.c_str());
    input.handle(extended);
    EXPECT_EQ(sink.calls,
              (std::vector<std::string>{"editing nong", "text 农", "editing ", "editing " + longText}));
}

}  // namespace
}  // namespace engine
