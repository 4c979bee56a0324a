// The tutorial's presentation: story and instruction dialogs, the speech bubble, the guide on the
// map and the instruction movies.

#include <cstdio>
#include <iterator>
#include <string>

#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "net/KPResourceCenter.h"
#include "onboarding/TutoLayer.h"
#include "onboarding/TutoLayerActionListener.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "ui/GameView.h"
#include "ui/MenuItemSingleImage.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"

namespace {

constexpr const char* kBackground = "ui/tuto/tutoBG.jpg";
constexpr const char* kFadePicture = "ui/loading/loading_bg.jpg";
constexpr const char* kGuidePicture = "var/npc/1001.png";
constexpr const char* kMinisterPicture = "var/npc/1000.png";
// 128 of 255 is about half opaque, so whatever lies below still shows through.
constexpr std::uint8_t kDim = 128;
constexpr std::uint8_t kBlack = 255;
// Kind 5: the loading picture fades out, the black layer waits, fades, then taps count.
constexpr float kFadeSeconds = 1.0f;
// Speakers: the narrator's text, the guide, a bare bubble, the minister.
constexpr int kNarrator = 0;
// These numbers are the npc argument of showCommondDialog and of queued dialogs; the narrator is
// 0.
constexpr int kGuide = 1;
constexpr int kBubbleOnly = 2;
constexpr int kMinister = 3;
constexpr int kNarratorFontSize = 30;
constexpr float kNarratorMargin = 20;
constexpr float kBubbleWidth = 330;
constexpr float kBubbleHeight = 200;
const engine::Point kBubbleAt(390, 280);
// Measured from the right edge of the visible area to the bubble's left side: with a bubble 330
// wide, 20 units of its nominal width stay free on the right.
constexpr float kBareBubbleFromRight = 350;
constexpr float kBareBubbleY = 350;
// The two dialog functions number their speakers differently: the minister is 2 here, but 3 for
// showCommondDialog, where 2 is the bare bubble.
constexpr int kMinisterKind = 2;  // of the full-screen dialog

// The speech bubble.
constexpr const char* kBubbleImage = "ui/dialog/005002.png";
constexpr const char* kBubbleTail = "ui/dialog/011027.png";
const engine::Point kBubbleImageAt(11, 30);
const engine::Point kBubbleTextAt(26, 30);
// Taken off the bubble's width for the text box: a bubble 330 wide has lines of at most 300, from
// x 26 to 326.
constexpr float kBubbleTextInset = 30;
constexpr int kBubbleFontSize = 22;
const engine::Color3B kBubbleTextColour{140, 60, 60};

// The guide on the map.
constexpr const char* kGuideClipFile = "var/animation/npc/%d";
constexpr int kGuideClipId = 30001;
// The position in this list is the clip number of createNpcMovie, so the order must stay: 0 walks
// and 1, which guideAt plays, is "wait1".
constexpr const char* kGuideClips[] = {"walk", "wait1", "wait2", "success1", "success2", "fail"};
const engine::Size kGuideSize(113, 201);
const engine::Point kGuideClipAt(64, 32);
constexpr int kGuideZOrder = 10000000;
constexpr float kGuideBubbleWidth = 250;
constexpr float kGuideBubbleHeight = 200;
const engine::Point kGuideBubbleAt(110, 180);

// The movie dialog.
const engine::Size kMovieSize(604, 425);
constexpr const char* kTitleBar = "ui/dialog/007002.png";
const engine::Size kTitleBarSize(148, 1);
const engine::Point kTitleBarAt(25, 372);
const engine::Point kTitleAt(32, 373);
constexpr int kTitleTag = 100;
constexpr const char* kMovieFrame = "ui/dialog/002004.png";
const engine::Size kMovieFrameSize(604, 388);
// The frame starts 36 above the dialog's bottom and ends at 36 + 388 = 424 of the 425 units of
// height; the OK button starts at the bottom, below the frame's lower edge.
const engine::Point kMovieFrameAt(0, 36);
constexpr const char* kOkImage = "ui/dialog/003007.png";
const engine::Point kOkAt(251, 0);
constexpr int kMenuPriorityOffset = 128;
const engine::Point kMovieAt(17, 54);
struct Movie {
    const char* file;
    const char* clip;
};
// In the order of the movie numbers: movie 1 is the first entry, movie 5 the last. Movies 1 and 2
// share a file and differ only in the clip, as do 3 and 4.
constexpr Movie kMovies[] = {{"ui/tuto/crop_show", "Animation1"},
                             {"ui/tuto/crop_show", "Animation2"},
                             {"ui/tuto/chicken_show", "Animation1"},
                             {"ui/tuto/chicken_show", "Animation2"},
                             {"ui/tuto/product_show", "Animation1"}};

// The visible area need not begin at (0, 0), so its origin is added: origin (0, 40) and size 960 x
// 560 give (480, 320).
engine::Point visibleCentre() {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    return director->getVisibleOrigin() + engine::Point(size.width / 2, size.height / 2);
}

// A picture placed by its lower-left corner (nothing when it cannot be loaded).
void addAtCorner(engine::Node* parent, engine::Node* node, const engine::Point& at, int z = 0) {
    if (!node)
        return;
    node->setAnchorPoint({0, 0});
    node->setPosition(at);
    parent->addChild(node, z);
}

// Null when the image cannot be loaded; callers hand the result straight to addAtCorner, which
// skips null.
engine::Scale9Sprite* stretched(const char* file, const engine::Size& size) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::create(file);
    if (sprite)
        sprite->setPreferredSize(size);
    return sprite;
}

}  // namespace

// Covers the whole window, while pictures are centred in its visible part. The alpha must be
// 0-255, as the cast to a byte would wrap a larger value. The tag is what addBackground finds its
// fading layer by.
void TutoLayer::addFullScreenLayer(engine::Node* parent, int alpha, int z, int tag) {
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* layer = engine::LayerColor::create(
        engine::Color4B{0, 0, 0, static_cast<std::uint8_t>(alpha)}, screen.width, screen.height);
    layer->setTag(tag);
    parent->addChild(layer, z);
}

void TutoLayer::addBackground(int dialogType) {
    // Returns null when the file cannot be loaded, so that a fade is started only on a picture
    // that exists; the dialog goes on without it.
    auto addPicture = [&](engine::Node* parent, const char* file, int z, int tag) -> engine::Sprite* {
        engine::Sprite* picture = engine::Sprite::create(file);
        if (!picture)
            return nullptr;
        picture->setPosition(visibleCentre());
        picture->setTag(tag);
        parent->addChild(picture, z);
        return picture;
    };
    switch (dialogType) {
        case 0:
            addPicture(dialogNode, kBackground, 0, -1);
            break;
        case 1:
            addFullScreenLayer(dialogNode, kBlack);
            break;
        // Both are added at the same z, so the order of adding matters: the dimming layer must
        // come second to lie over the picture.
        case 2:
            addPicture(dialogNode, kBackground, 0, -1);
            addFullScreenLayer(dialogNode, kDim);
            break;
        case 3:
            addFullScreenLayer(dialogNode, kDim);
            break;
        case 5: {
            // The story opens out of the loading picture; taps wait until the fade is over.
            addPicture(dialogNode, kBackground, 0, -1);
            // A story dialog may follow another before its fade is over. Removing the old pair
            // keeps one node per tag, so the lookup of the black layer below finds the new one.
            removeChildByTag(kFadePictureTag);
            removeChildByTag(kFadeBlackTag);
            // The pair hangs on this layer, not in the dialog node, so emptying the dialog node
            // does not remove it. The picture has z 2 and covers the black layer at z 1 until it
            // has faded.
            if (engine::Sprite* picture = addPicture(this, kFadePicture, 2, kFadePictureTag))
                picture->runAction(engine::FadeOut::create(kFadeSeconds));
            addFullScreenLayer(this, kBlack, 1, kFadeBlackTag);
            engine::Node* black = getChildByTag(kFadeBlackTag);
            // From 0 to 1 s only the picture fades; from 1 to 2 s the black layer fades and
            // uncovers the story; at 2 s moveActionFinish gets the black node. The wait must equal
            // the picture's fade, or the two would overlap or leave a pause.
            black->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kFadeSeconds), engine::FadeOut::create(kFadeSeconds),
                 engine::CallFuncN::create([this](engine::Node* node) { moveActionFinish(node); })}));
            // Set at once, not after the fade: a tap within the two seconds is claimed, but does
            // not move the script on.
            touchMode = kTouchesClaimed;
            touchAction = kTapWaits;
            break;
        }
        default:  // kind 4 and unknown kinds have no background
            break;
    }
}

void TutoLayer::addSpeaker(int npc, const std::string& text) {
    switch (npc) {
        case kNarrator: {
            const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            // The height 0 leaves the label free to grow with its wrapped lines, so its content
            // size can be read afterwards to size the shade behind it.
            engine::LabelTTF* label = engine::LabelTTF::create(text, FONT_ZH_USE, kNarratorFontSize,
                                                               {visible.width - kNarratorMargin, 0},
                                                               engine::TextHAlignment::Center);
            label->setPosition(visibleCentre());
            const engine::Size size = label->getContentSize();
            engine::LayerColor* shade =
                engine::LayerColor::create(engine::Color4B{0, 0, 0, kDim}, size.width, size.height);
            // The label is placed by its centre, the shade by its lower-left corner. For a text of
            // 600 x 90 centred at (480, 320) the shade goes to (180, 275).
            shade->setPosition(visibleCentre() - engine::Point(size.width / 2, size.height / 2));
            // Shade before label at the same z, so the text is drawn on top; z 1 puts both above
            // the backgrounds, which have z 0.
            dialogNode->addChild(shade, 1);
            dialogNode->addChild(label, 1);
            break;
        }
        case kGuide:
        // The two speakers differ only in the picture. It is added after the bubble at the same z,
        // so it covers the bubble where they overlap.
        case kMinister:
            addAtCorner(dialogNode, createTalkDialog(text, kBubbleWidth, kBubbleHeight), kBubbleAt);
            addAtCorner(dialogNode, engine::Sprite::create(npc == kGuide ? kGuidePicture : kMinisterPicture),
                        engine::Point(0, 0));
            break;
        case kBubbleOnly: {
            const engine::Director* director = engine::Director::getInstance();
            // Counted from the visible right edge so the bubble keeps its distance on any screen
            // width: with the edge at 960 it stands at x 610.
            const float right = director->getVisibleOrigin().x + director->getVisibleSize().width;
            addAtCorner(dialogNode, createTalkDialog(text, kBubbleWidth, kBubbleHeight),
                        engine::Point(right - kBareBubbleFromRight, kBareBubbleY));
            break;
        }
        default:
            break;
    }
}

// The steps must keep this order: emptying removes the previous dialog along with any arrow or
// movie in the node, then the background goes in, then the speaker above it. An unknown npc leaves
// the background without text.
void TutoLayer::showCommondDialog(const std::string& text, int dialogType, int npc) {
    dialogNode->removeAllChildren();
    addBackground(dialogType);
    addSpeaker(npc, text);
}

// Kind 2 shows the minister and any other value the guide. Touch mode and action are left alone,
// so the caller sets how the dialog is answered.
void TutoLayer::showFullScreenDialog(int kind, const std::string& text) {
    dialogNode->removeAllChildren();
    addFullScreenLayer(dialogNode, kDim);
    addAtCorner(dialogNode, createTalkDialog(text, kBubbleWidth, kBubbleHeight), kBubbleAt);
    addAtCorner(dialogNode, engine::Sprite::create(kind == kMinisterKind ? kMinisterPicture : kGuidePicture),
                engine::Point(0, 0));
}

// The bubble image has the full w x h but is shifted by (11, 30), so it reaches past the node's
// content size: at 330 x 200 it spans x 11 to 341 and y 30 to 230. Callers that align to its edge
// must count this in.
engine::Node* TutoLayer::createTalkDialog(const std::string& text, float width, float height) {
    engine::Layer* bubble = engine::Layer::create();
    bubble->setContentSize({width, height});
    addAtCorner(bubble, stretched(kBubbleImage, {width, height}), kBubbleImageAt);
    addAtCorner(bubble, engine::Sprite::create(kBubbleTail), engine::Point(0, 0));
    // The box has a fixed size and the text is centred in it both ways; a long text does not
    // enlarge the bubble, so the caller must choose a size that fits.
    engine::LabelTTF* label =
        engine::LabelTTF::create(text, FONT_ZH_USE, kBubbleFontSize, {width - kBubbleTextInset, height},
                                 engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setColor(kBubbleTextColour);
    addAtCorner(bubble, label, kBubbleTextAt);
    return bubble;
}

// One guide node is made on first use and then reused, so a later call changes its clip and keeps
// its place on the map.
void TutoLayer::createNpcMovie(int clip, int x, int y) {
    if (npcNode) {
        // Drops the previous clip together with its speech bubble, and shows the guide again after
        // hideGuide.
        npcNode->removeAllChildren();
        npcNode->setVisible(true);
    } else {
        mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
        // Without a map npcNode stays null, so callers must test it before use.
        if (!grid)
            return;
        engine::Layer* node = engine::Layer::create();
        node->setContentSize(kGuideSize);
        grid->addMoveAnimal(node);
        npcNode = node;
    }
    char file[64];
    std::snprintf(file, sizeof file, kGuideClipFile, kGuideClipId);
    if (KPXMovieClipStage* stage = KPResourceCenter::sharedInstance()->loadKpxAniNode(file, true)) {
        stage->setPosition(kGuideClipAt);
        npcNode->addChild(stage);
        // An unknown clip number is caught before the list is indexed; the guide's stage is then
        // added without a clip instance.
        const bool known = clip >= 0 && clip < static_cast<int>(std::size(kGuideClips));
        if (KPXMovieClipInstance* instance =
                known ? stage->createMovieClipInstanceByName(kGuideClips[clip]) : nullptr) {
            instance->setRepeat(-1);
            instance->setPosition(engine::Point(0, 0));
        }
    }
    // Tiles (0, 0) mean "stay where you are", as step 1604 of level 17 uses it. Only a call with
    // both coordinates above 0 moves the guide and raises it over the map's other nodes.
    if (x > 0 && y > 0) {
        npcNode->setPosition(GameMapUtil::getLeftBottomPoint(
            engine::Rect(static_cast<float>(x), static_cast<float>(y), 1, 1)));
        npcNode->setZOrder(kGuideZOrder);
    }
}

void TutoLayer::createNpcMovieWithDialog(int clip, int x, int y, const std::string& text) {
    createNpcMovie(clip, x, y);
    // The bubble is a child of the guide, so it moves and hides with it, and the next
    // createNpcMovie removes it.
    if (npcNode)
        addAtCorner(npcNode, createTalkDialog(text, kGuideBubbleWidth, kGuideBubbleHeight), kGuideBubbleAt);
}

engine::Node* TutoLayer::createShowMovieClipDialog(int n) {
    engine::Layer* dialog = engine::Layer::create();
    dialog->setContentSize(kMovieSize);
    // Layers ignore their anchor point by default; with this off, the caller's position refers to
    // the dialog's anchor.
    dialog->ignoreAnchorPointForPosition(false);

    addAtCorner(dialog, stretched(kTitleBar, kTitleBarSize), kTitleBarAt, 1);
    const std::string key = "tutoMovie:title:" + std::to_string(n);
    if (engine::LabelBMFont* title =
            engine::LabelBMFont::create(getLocalizedString(key.c_str(), ""), LABEL_FNT_FILE)) {
        title->setTag(kTitleTag);
        addAtCorner(dialog, title, kTitleAt, 1);
    }
    addAtCorner(dialog, stretched(kMovieFrame, kMovieFrameSize), kMovieFrameAt);

    MenuItemSingleImage* ok =
        MenuItemSingleImage::create(kOkImage, engine::menuSelector(this, &TutoLayer::menuCallback));
    ok->setTag(0);
    // Hidden until movieClipFinish, so the player sees the movie once before going on.
    ok->setVisible(false);
    ok->setAnchorPoint({0.5f, 0.5f});
    const engine::Size okSize = ok->getContentSize();
    // The item is anchored at its middle, so half its size is added to bring its lower-left corner
    // to the wanted place: an image of 100 x 40 is centred at (301, 20).
    ok->setPosition(kOkAt + engine::Point(okSize.width / 2, okSize.height / 2));
    // A new movie dialog replaces the held button, so movieClipFinish acts on the latest dialog
    // only.
    movieOkButton = ok;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // A lower number is served first. The menu must come before this layer, which swallows every
    // touch in claimed mode and would keep the button from being pressed.
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    menu->addChild(ok);
    dialog->addChild(menu, 1);

    // Numbers start at 1 and the list at 0, so the range is checked before n - 1 is used; outside
    // 1-5 the dialog has its frame and title but no movie.
    if (n < 1 || n > static_cast<int>(std::size(kMovies)))
        return dialog;
    const Movie& movie = kMovies[n - 1];
    KPXMovieClipStage* stage = KPResourceCenter::sharedInstance()->loadKpxAniNode(movie.file, true);
    if (!stage)
        return dialog;
    stage->setPosition(kMovieAt);
    dialog->addChild(stage);
    if (KPXMovieClipInstance* instance = stage->createMovieClipInstanceByName(movie.clip)) {
        instance->setRepeat(-1);
        instance->setPosition(engine::Point(0, 0));
        // The clip loops, so the event comes after each pass. The listener passes on the movie
        // number and this layer.
        instance->addEventListener(KPXMovieClipInstance::kEventRound,
                                   kpx_event_selector(TutoLayerActionListener::onEventListener),
                                   TutoLayerActionListener::create(n, this));
    }
    return dialog;
}

// Runs again at each pass, which changes nothing once the button is visible. The movie number is
// not used: the button held last is the one shown.
void TutoLayer::movieClipFinish(int) {
    if (movieOkButton)
        movieOkButton->setVisible(true);
}

void TutoLayer::menuCallback(engine::Ref* sender) {
    // The next step empties the dialog node, which holds the button and its movie.
    engine::RefPtr<engine::Ref> button(sender);
    // The layer is held as well, so that it stays valid until next returns, whatever the step
    // removes.
    engine::RefPtr<TutoLayer> self(this);
    AudioManager::getInstance()->addSoundToList(kTapSound);
    next(false);
}
