/*
 * Checks a text box from tap to end of editing: typing, deleting, length limit, password display,
 * input method composition and the caret. A tap on the box starts editing, after which the tests
 * feed it text directly, as a keyboard would. What the box stores, what it displays and what it
 * reports to its delegate are checked separately, because a placeholder, password dots or a
 * composition can be on display without being the text.
 */
#include "engine/scene/EditBox.h"

#include <gtest/gtest.h>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

// Writes callbacks down as strings in the order they arrive, so one comparison covers both which
// events came and their sequence.
class Recorder : public EditBoxDelegate {
public:
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        events.push_back("changed " + text);
    }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
};

class EditBoxTest : public test::HeadlessRuntime {
protected:
    EditBox* makeBox() {
        EditBox* box = EditBox::create(Size(200, 40), nullptr);
        box->setPosition(Point(480, 320));
        box->setDelegate(&recorder);
        scene()->addChild(box);
        return box;
    }
    Recorder recorder;
};

TEST_F(EditBoxTest, TapEditsTypedTextUpToTheLimitAndReturnEnds) {
    EditBox* box = makeBox();
    box->setMaxLength(4);
    box->setPlaceHolder("name");
    EXPECT_EQ(box->displayedText(), "name");
    tap(Point(480, 320));
    ASSERT_TRUE(box->isEditing());
    box->insertText("ab");
    // The limit counts characters, not bytes. After "ab" there is room for two of these three, so
    // the x is dropped, although the stored text is already 8 bytes long in UTF-8.
    box->insertText("农场x");  // only two more characters fit
    EXPECT_EQ(box->getText(), "ab农场");
    // One step back removes a whole character, here three bytes, and never leaves half of one
    // behind.
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "ab农");
    // A line break is not stored as text: it reports "return" and then ends the editing, so "end"
    // comes last.
    box->insertText("\n");
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "changed ab", "changed ab农场",
                                                         "changed ab农", "return", "end"}));
}

TEST_F(EditBoxTest, PasswordShowsDotsAndATapElsewhereEndsEditing) {
    EditBox* box = makeBox();
    box->setInputFlag(EditBox::InputFlag::Password);
    box->setText("secret");
    EXPECT_EQ(box->getText(), "secret");
    // One dot stands for each of the six letters, while getText still gives the real text.
    EXPECT_EQ(box->displayedText(), "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF");
    EXPECT_EQ(box->getLabel()->getString(), box->displayedText());
    tap(Point(480, 320));
    EXPECT_TRUE(box->isEditing());
    tap(Point(10, 10));
    EXPECT_FALSE(box->isEditing());
    box->setMaxLength(3);
    // The limit also holds for text set by the program: with a limit of 3, "abcdef" is cut to
    // "abc".
    box->setText("abcdef");
    EXPECT_EQ(box->getText(), "abc");
}

// An input method's composition shows in the box while it is typed, without being text yet; the
// chosen characters then arrive as typed text. The caret stands after what is shown and blinks.
TEST_F(EditBoxTest, CompositionShowsWhileComposingAndTheCaretFollowsTheText) {
    EditBox* box = makeBox();
    box->setPlaceHolder("name");
    box->setComposition("ignored");  // not editing
    EXPECT_EQ(box->displayedText(), "name");
    EXPECT_FALSE(box->getCaret()->isVisible());
    tap(Point(480, 320));
    ASSERT_TRUE(box->isEditing());
    EXPECT_TRUE(box->getCaret()->isVisible());
    // A placeholder is not text, so the caret stands at its start, the label's left edge, and not
    // after it.
    EXPECT_FLOAT_EQ(box->getCaret()->getPositionX(), box->getLabel()->getPositionX());  // placeholder shown

    box->setComposition("nong");
    EXPECT_EQ(box->getText(), "");
    // The composition is kept apart from the text: the label shows it in place of the placeholder
    // while getText is still empty.
    EXPECT_EQ(box->getComposition(), "nong");
    EXPECT_EQ(box->getLabel()->getString(), "nong");
    const float composingEnd = box->getLabel()->getPositionX() + box->getLabel()->getContentSize().width;
    EXPECT_FLOAT_EQ(box->getCaret()->getPositionX(), composingEnd);
    // Typed text replaces the pending composition; keeping both would show the word twice, once as
    // "nong" and once as the chosen character.
    box->insertText("农");
    EXPECT_EQ(box->getText(), "农");
    EXPECT_EQ(box->getComposition(), "");
    EXPECT_EQ(box->getLabel()->getString(), "农");
    box->setComposition("chang");
    EXPECT_EQ(box->getLabel()->getString(), "农chang");
    box->setComposition("");  // the input method gave up
    EXPECT_EQ(box->getLabel()->getString(), "农");
    EXPECT_FLOAT_EQ(box->getCaret()->getPositionX(),
                    box->getLabel()->getPositionX() + box->getLabel()->getContentSize().width);
    // Neither showing nor cancelling a composition counts as a change; the delegate hears only of
    // the inserted character.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "changed 农"}));

    // The caret is visible when editing starts, so one interval hides it and a second brings it
    // back.
    stepSeconds(EditBox::kCaretBlinkInterval);
    EXPECT_FALSE(box->getCaret()->isVisible());
    stepSeconds(EditBox::kCaretBlinkInterval);
    EXPECT_TRUE(box->getCaret()->isVisible());
    box->setComposition("x");
    box->endEditing();
    EXPECT_FALSE(box->getCaret()->isVisible());
    EXPECT_EQ(box->getComposition(), "");  // an unfinished composition is dropped
    EXPECT_EQ(box->displayedText(), "农");
}

}  // namespace
}  // namespace engine
