/*
 * Builds the settings page and carries out its buttons. init puts all buttons into one menu on
 * content_, adds captions, hints and sometimes an arrow, and ends with refreshView. From then on
 * buttons are found by tag through getButton, and menuCallback switches on the same tags. The
 * state shown is not stored in the view: refreshView reads it again from the audio manager, the
 * user defaults and the sign-in manager after each tap. A login notice arrives separately in
 * thirdPartLoginSucc.
 */
#include "onboarding/SettingView.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "onboarding/AboutView.h"
#include "onboarding/ChangeFarmNameView.h"
#include "onboarding/HelperAndSupportView.h"
#include "onboarding/NotificationSettingView.h"
#include "onboarding/SelectLanguageView.h"
#include "onboarding/WebViewWindow.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/ViewCreateHelper.h"
#include "ui/WindowManager.h"
#include "views/economy/DialogFrame.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kContentSize(600, 404);
const engine::Size kButtonSize(180, 48);

// One button: its tag, the lower left corner in the content layer, and the key and fallback for
// its text. The tag links the record to its case in menuCallback.
struct Button {
    int tag;
    engine::Point corner;
    const char* key;
    const char* fallback;
};
// Labels 1, 2, 3 and 6 are corrected by refreshView.
constexpr Button kButtons[SettingView::kButtonCount] = {
    {SettingView::kMusicTag, {10, 316}, "close", "close"},
    {SettingView::kSoundTag, {209, 318}, "open", "open"},
    {SettingView::kAutoHideTag, {409, 318}, "open", "open"},
    {SettingView::kLanguageTag, {10, 252}, "set", "set"},
    {SettingView::kFarmNameTag, {209, 252}, "set", "set"},
    {SettingView::kSocialTag, {409, 252}, "disconnect", "disconnect"},
    {SettingView::kNotificationTag, {209, 186}, "set", "set"},
    {SettingView::kHelpTag, {209, 91}, "help_and_support", "help and support"},
    {SettingView::kTermsTag, {409, 91}, "term_of_service", "term of service"},
    {SettingView::kPrivacyTag, {10, 91}, "privacy_policy", "privacy policy"},
    {SettingView::kAboutTag, {409, 21}, "about", "about"},
};

// A heading above a button, placed by its lower left corner. The music button starts at y 316 and
// is fitted to a height of 48, so it ends near 364, and its caption starts at 363.
struct Caption {
    engine::Point corner;
    const char* key;
    const char* fallback;
};
constexpr Caption kCaptions[] = {
    {{10, 363}, "music", "music"},
    {{209, 365}, "sound", "sound"},
    {{409, 365}, "auto_hide_interface", "auto hide interface"},
    {{10, 297}, "language", "language"},
    {{209, 297}, "name_of_farm", "name of farm"},
    {{409, 297}, "community_Connection", "community Connection"},
    {{209, 231}, "notification_settings", "notification settings"},
};
constexpr float kCaptionFontSize = 16;
const engine::Size kCaptionBox(180, 0);

constexpr const char* kFirstHintImage = "ui/dialog/014006.png";
const engine::Rect kFirstHint(25, 26, 74, 53);
constexpr const char* kSecondHintImage = "ui/dialog/007003b.png";
const engine::Rect kSecondHint(105, 26, 58, 58);
const engine::Size kHintTextBox(400, 0);
const engine::Color3B kHintColour{140, 60, 60};
struct HintText {
    engine::Point corner;
    const char* key;
    const char* fallback;
};
constexpr HintText kHintTexts[] = {
    {{180, 35}, "denglugoogleplay", "denglugoogle play"},
    {{180, 55}, "dengluFBDesc", "dengluFB"},
};

constexpr const char* kArrowImage = "ui/dialog/003010.png";
constexpr float kArrowTurn = -135;
const engine::Point kArrowOffset(20, -80);
constexpr float kArrowRise = 20;
constexpr float kArrowHalfPeriod = 0.5f;

std::string onOff(bool on) {
    // The label names what a tap does.
    return on ? getLocalizedString("close", "close") : getLocalizedString("open", "open");
}

// Counts as on until something is stored. The first label is therefore "close", and the first tap
// stores false.
bool autoHide() {
    return engine::UserDefault::getInstance()->getBoolForKey(SettingView::kAutoHideKey, true);
}

// The first social account kind signed in (Facebook before Google+), or 0.
int signedInKind() {
    for (int kind : {ThirdPartyManager::kFacebook, ThirdPartyManager::kGooglePlus}) {
        if (ThirdPartyManager::getInstance()->isThirdPartLogined(kind))
            return kind;
    }
    return 0;
}

// A picture that cannot be created is left out, and the rest of the page is built as usual.
void addPicture(engine::Node* parent, const char* image, const engine::Rect& rect) {
    if (engine::Sprite* picture = engine::Sprite::create(image)) {
        ViewCreateHelper::fitTo(picture, rect.size.width, rect.size.height);
        picture->setAnchorPoint({0, 0});
        picture->setPosition(rect.origin);
        parent->addChild(picture, 1);
    }
}

// The corner is the lower left of the text box, while the text is centred across the box's width.
void addBoxedText(engine::Node* parent, const std::string& text, float fontSize, const engine::Size& box,
                  const engine::Color3B& colour, const engine::Point& corner) {
    engine::LabelTTF* label =
        engine::LabelTTF::create(text, FONT_ZH_USE, fontSize, box, engine::TextHAlignment::Center);
    label->setColor(colour);
    label->setAnchorPoint({0, 0});
    label->setPosition(corner);
    parent->addChild(label, 1);
}

}  // namespace

// The observer added in init captures this view, so it must be gone before the view is.
SettingView::~SettingView() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool SettingView::init() {
    if (!CustomerLayer::init())
        return false;
    setContentSize(kContentSize);
    content_ = engine::Layer::create();
    content_->setContentSize(kContentSize);
    addChild(content_);
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* object) { thirdPartLoginSucc(object); }, kLoginNotice, nullptr);

    auto callback = engine::menuSelector(this, &SettingView::menuCallback);
    std::vector<engine::MenuItem*> items;
    for (const Button& spec : kButtons) {
        // Created with an empty text because the real one goes through setButtonText, which also
        // shrinks texts that are too wide.
        MenuItemImageLabelFnt* button =
            MenuItemImageLabelFnt::create("", dialog_frame::kLabelButtonImage, callback);
        // A button that cannot be created is skipped. getButton later gives null for its tag, and
        // the code that uses it checks for that.
        if (!button)
            continue;
        ViewCreateHelper::fitTo(button, kButtonSize.width, kButtonSize.height);
        button->setAnchorPoint({0, 0});
        button->setPosition(spec.corner);
        button->setTag(spec.tag);
        items.push_back(button);
    }
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);
    // Texts can be set only after addMenu, since getButton finds the buttons through the menu.
    for (const Button& spec : kButtons)
        setButtonText(spec.tag, getLocalizedString(spec.key, spec.fallback));
    // The about button is hidden but stays in the menu, and its case in menuCallback remains.
    if (MenuItemImageLabelFnt* about = getButton(kAboutTag))
        about->setVisible(false);
    addCaptions();
    addBottomStrip();
    addTutorialArrow();
    refreshView();
    return true;
}

// Null when the content layer, the menu or the tag is missing, or when the child is of another
// type, so each caller has to test the result.
MenuItemImageLabelFnt* SettingView::getButton(int tag) const {
    engine::Node* menu = content_ ? content_->getChildByTag(kMenuTag) : nullptr;
    return menu ? dynamic_cast<MenuItemImageLabelFnt*>(menu->getChildByTag(tag)) : nullptr;
}

// Sets the text and, if it comes out wider than kLabelWidth, scales the label down to that width.
// It never enlarges a label.
void SettingView::setButtonText(int tag, const std::string& text) {
    MenuItemImageLabelFnt* button = getButton(tag);
    if (!button)
        return;
    button->setString(text);
    engine::LabelBMFont* label = button->getLabel();
    // The width as drawn includes the label's own scale and that of the button it sits in. A text
    // drawn at twice kLabelWidth has its label scale halved. Without a label the value is 0, which
    // skips the scaling below that would use it.
    const float drawn = label ? label->getContentSize().width * label->getScaleX() * button->getScaleX() : 0;
    if (drawn > kLabelWidth)
        label->setScale(label->getScaleX() * kLabelWidth / drawn);
}

void SettingView::addCaptions() {
    for (const Caption& caption : kCaptions)
        addBoxedText(content_, getLocalizedString(caption.key, caption.fallback), kCaptionFontSize,
                     kCaptionBox, {0, 0, 0}, caption.corner);
}

void SettingView::addBottomStrip() {
    addPicture(content_, kFirstHintImage, kFirstHint);
    addPicture(content_, kSecondHintImage, kSecondHint);
    for (const HintText& hint : kHintTexts)
        addBoxedText(content_, getLocalizedString(hint.key, hint.fallback), kCaptionFontSize, kHintTextBox,
                     kHintColour, hint.corner);
}

// Shows a moving arrow by the social button while the tutorial's subStage is above 0. It needs the
// button's position, so init calls it after the menu has been filled.
void SettingView::addTutorialArrow() {
    MenuItemImageLabelFnt* social = getButton(kSocialTag);
    if (TutoLayerSeam::get()->subStage <= 0 || !social)
        return;
    arrow_ = engine::Sprite::create(kArrowImage);
    if (!arrow_)
        return;
    arrow_->setRotation(kArrowTurn);
    // With the button at (409, 252) the arrow starts at (429, 172). It then moves up to y 192 in
    // half a second and back down in another half, and repeats.
    arrow_->setPosition(social->getPosition() + kArrowOffset);
    arrow_->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(kArrowHalfPeriod, {0, kArrowRise}),
                                  engine::MoveBy::create(kArrowHalfPeriod, {0, -kArrowRise})})));
    content_->addChild(arrow_, kArrowZ);
}

// Writes the four labels that depend on state. The first three name what a tap will do, so music
// that is on reads "close"; the social one reads "disconnect" as soon as either account kind is
// signed in.
void SettingView::refreshView() {
    AudioManager* audio = AudioManager::getInstance();
    setButtonText(kMusicTag, onOff(audio->isAllowMusic()));
    setButtonText(kSoundTag, onOff(audio->isAllowSoundEffect()));
    setButtonText(kAutoHideTag, onOff(autoHide()));
    setButtonText(kSocialTag, signedInKind() != 0 ? getLocalizedString("disconnect", "disconnect")
                                                  : getLocalizedString("connect", "connect"));
}

// A null window is ignored, so callers can pass the result of create directly. The window is
// handed to the manager before its opening animation starts.
void SettingView::openWindow(CustomerLayer* window, bool animated) {
    if (!window)
        return;
    WindowManager::getInstance()->addWindow(window);
    if (animated)
        window->showWindowAni();
}

// Handles every button of the page by its tag. Cases only change state or open a window; the
// labels are brought up to date by the one refreshView at the end.
void SettingView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    // Keeps the view alive to the end of the method, where refreshView still uses its members,
    // even if a case leads to the view being removed.
    engine::RefPtr<SettingView> self(this);
    AudioManager* audio = AudioManager::getInstance();
    WindowManager* windows = WindowManager::getInstance();
    const GameData* game = GameData::getInstance();
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kMusicTag:
            audio->setAllowMusic(!audio->isAllowMusic());
            break;
        case kSoundTag:
            audio->setAllowSoundEffect(!audio->isAllowSoundEffect());
            break;
        case kAutoHideTag: {
            engine::UserDefault* defaults = engine::UserDefault::getInstance();
            defaults->setBoolForKey(kAutoHideKey, !autoHide());
            // Written out at once, so the choice does not depend on a later save.
            defaults->flush();
            break;
        }
        case kLanguageTag:
            openWindow(SelectLanguageView::create(windows->getCurWindowPriority()), true);
            break;
        case kFarmNameTag:
            openWindow(ChangeFarmNameView::create(windows->getCurWindowPriority()), false);
            break;
        case kSocialTag:
            if (arrow_ && TutoLayerSeam::get()->subStage > 0) {
                arrow_->removeFromParent();
                // The pointer is not retained, so it is cleared together with the removal. A
                // second tap then finds null and skips this step.
                arrow_ = nullptr;
            }
            // Signed in: out of the first kind only.
            if (const int kind = signedInKind()) {
                // With both kinds signed in, this tap signs out of Facebook and the next one out
                // of Google+.
                ThirdPartyManager::getInstance()->thirdPartLogout(kind);
                // refreshView sets this label again below from the sign-in state, so it ends as
                // "disconnect" if the other kind is still signed in.
                setButtonText(kSocialTag, getLocalizedString("connect", "connect"));
            } else {
                windows->showThirdPartConnectDialog();
            }
            break;
        case kNotificationTag:
            openWindow(NotificationSettingView::create(windows->getCurWindowPriority()), true);
            break;
        case kHelpTag:
            openWindow(HelperAndSupportView::create(windows->getCurWindowPriority()), true);
            break;
        case kTermsTag:
        case kPrivacyTag: {
            // Both pages share one path; the tag picks the title and the address, which come from
            // the localized texts and the global state.
            const bool terms = static_cast<engine::Node*>(sender)->getTag() == kTermsTag;
            WebViewWindow* page = WebViewWindow::create(windows->getCurWindowPriority());
            if (!page)
                break;
            windows->addWindow(page);
            page->showWebView(terms ? getLocalizedString("term_of_service", "term_of_service policy")
                                    : getLocalizedString("privacy_policy", "privacy policy"),
                              terms ? game->termsUrl : game->privacyUrl);
            page->showWindowAni();
            break;
        }
        case kAboutTag:
            // Unlike the other windows, this one takes its priority from this view and not from
            // the current window.
            openWindow(AboutView::create(getTouchPriority() - kAboutPriorityStep), false);
            break;
        default:
            break;
    }
    // Runs for every tag, including unknown ones, and is what makes the music, sound and auto hide
    // labels follow the change just made.
    refreshView();
}

// Called through the observer from init. The notice itself counts as proof of the login: the label
// is set without asking the sign-in manager, the object sent along is ignored, and the global
// state is then told.
void SettingView::thirdPartLoginSucc(engine::Ref*) {
    setButtonText(kSocialTag, getLocalizedString("disconnect", "disconnect"));
    GameData::getInstance()->thirdPartLoginSucc();
}
