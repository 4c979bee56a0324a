/*
 * Builds a single scene out of the engine's node types, from pictures painted in memory, and
 * leaves it to the director. The layer's build() puts the pictures into the texture cache before
 * anything else, because the nine-slice sprites find theirs there by key. From then on the scene
 * changes through input: a tap on the button runs a callback that rewrites the counter, and
 * scrolling makes the table ask its data source for rows. Going to the background and coming back
 * are only logged.
 */
#include "app/main/DemoApplication.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/TableView.h"

namespace farm {

namespace {

using namespace engine;

// Pictures drawn here, so the demo needs no content files.
Texture2D* checker(const std::string& key, int size, Color4B a, Color4B b) {
    Image image(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The squares are 8 pixels wide and the two colours alternate by the parity of column
            // plus row: pixel (0, 0) gives 0 and takes b, pixel (8, 0) gives 1 and takes a. A size
            // of 64 thus makes 8 by 8 squares.
            const Color4B& c = ((x / 8 + y / 8) % 2) ? a : b;
            image.setPixel(x, y, c.r, c.g, c.b, c.a);
        }
    }
    return TextureCache::getInstance().addImage(image, key);
}

// The inner square starts at 6 and is 36 wide, which leaves a border of 6 pixels on all sides of
// the 48.
Texture2D* framePicture() {
    Image image(48, 48);
    image.fillRect(0, 0, 48, 48, 120, 70, 20, 255);
    image.fillRect(6, 6, 36, 36, 250, 230, 180, 255);
    return TextureCache::getInstance().addImage(image, "demo/frame.png");
}

// A clipped, scrollable list of numbered rows.
class DemoRows : public TableViewDataSource {
public:
    static constexpr unsigned kRows = 30;
    Size cellSizeForTable(TableView*) override { return {220, 36}; }
    unsigned numberOfCellsInTableView(TableView*) override { return kRows; }
    // A cell's background and label are made once and then reused for other rows. The text is set
    // on every call, because a reused cell still shows its former row; index 0 reads "Row 1".
    TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            // 216 by 32 at (2, 2) leaves a gap of 2 on each side of the 220 by 36 cell.
            LayerColor* row = LayerColor::create({250, 230, 180, 255}, 216, 32);
            row->setPosition(Point(2, 2));
            cell->addChild(row);
            LabelTTF* text = LabelTTF::create("", "", 20);
            text->setColor({60, 30, 0});
            text->setAnchorPoint(Point(0, 0.5f));
            text->setPosition(Point(12, 18));
            cell->addChild(text, 1, kTextTag);
        }
        static_cast<LabelTTF*>(cell->getChildByTag(kTextTag))->setString("Row " + std::to_string(idx + 1));
        return cell;
    }

private:
    // Finds the label again in a reused cell. The cast in tableCellAtIndex relies on no other
    // child of the cell having this tag.
    static constexpr int kTextTag = 1;
};

class DemoLayer : public LayerColor {
public:
    // The size comes from the director, so the design resolution must be set before this is
    // called. The layer is returned autoreleased: it lasts only if something retains it, as a
    // parent does, before the pool drains.
    static DemoLayer* create() {
        auto* layer = new DemoLayer();
        layer->initWithColor({40, 110, 60, 255}, Director::getInstance()->getWinSize().width,
                             Director::getInstance()->getWinSize().height);
        layer->build();
        layer->autorelease();
        return layer;
    }

private:
    void build() {
        Texture2D* red = checker("demo/red.png", 64, {220, 40, 40, 255}, {250, 200, 60, 255});
        Texture2D* blue = checker("demo/blue.png", 32, {40, 80, 220, 255}, {200, 220, 255, 255});
        // Called for its cache entry, not its result: the Scale9Sprites below are created from the
        // key "demo/frame.png", for which there is no file.
        framePicture();

        Sprite* sprite = Sprite::createWithTexture(red);
        sprite->setPosition(Point(100, 520));
        addChild(sprite);

        Sprite* grey = Sprite::createWithTexture(red);
        grey->setPosition(Point(200, 520));
        grey->setShaderProgram(ShaderCache::getInstance().programForKey(ShaderCache::kPositionTextureGrey));
        addChild(grey);

        // A batch draws its children from one texture, so each sprite uses the batch's own. They
        // stand at x = 60 to 420 in steps of 40, which leaves 8 between pictures 32 wide.
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(blue);
        for (int i = 0; i < 10; ++i) {
            Sprite* s = Sprite::createWithTexture(blue);
            s->setPosition(Point(60 + 40.0f * i, 400));
            batch->addChild(s);
        }
        addChild(batch);

        LabelTTF* english = LabelTTF::create("Welcome to the farm!", "", 32);
        english->setPosition(Point(640, 540));
        addChild(english);
        LabelTTF* chinese = LabelTTF::create("欢迎来到农场", "", 32);
        chinese->setColor({255, 255, 0});
        chinese->setPosition(Point(640, 490));
        addChild(chinese);

        Scale9Sprite* frame = Scale9Sprite::create("demo/frame.png");
        frame->setPreferredSize(Size(300, 160));
        frame->setPosition(Point(640, 260));
        addChild(frame);

        // The label has a fixed box with centred text, so it stays in place as the number grows.
        // The layer keeps the pointer for the button's callback.
        counter_ = LabelTTF::create("Taps: 0", "", 24, Size(280, 40), TextHAlignment::Center);
        counter_->setColor({60, 30, 0});
        counter_->setPosition(Point(640, 300));
        addChild(counter_);

        MenuItemSprite* button =
            MenuItemSprite::create(Scale9Sprite::create("demo/frame.png"), nullptr, nullptr, [this](Ref*) {
                ++taps_;
                counter_->setString("Taps: " + std::to_string(taps_));
                log("tap %d", taps_);
            });
        // The picture is resized after the item was made from it, so the item is given the same
        // size by hand. The caption at (80, 25) is then in its middle.
        static_cast<Scale9Sprite*>(button->getNormalImage())->setPreferredSize(Size(160, 50));
        button->setContentSize(Size(160, 50));
        LabelTTF* caption = LabelTTF::create("Tap me", "", 22);
        caption->setColor({0, 0, 0});
        caption->setPosition(Point(80, 25));
        button->addChild(caption, 1);
        // The 30 rows of 36 make 1080 in a view 180 high, so five fit at a time. The fill order is
        // set before reloadData() so that the first layout already follows it.
        TableView* list = TableView::create(&rows_, Size(220, 180));
        list->setVerticalFillOrder(TableView::VerticalFillOrder::TopDown);
        list->setPosition(Point(60, 120));
        addChild(list);
        list->reloadData();

        Menu* menu = Menu::createWithItems({button});
        menu->setPosition(Point(640, 220));
        addChild(menu);
    }

    // Held by the layer because the table is given its address: the rows have to last as long as
    // the list can ask for them.
    DemoRows rows_;
    LabelTTF* counter_ = nullptr;
    int taps_ = 0;
};

}  // namespace

bool DemoApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // Comes before the layer is created, since the layer takes its size from the director.
    director->setDesignResolutionSize(Size(Director::kDesignWidth, Director::kDesignHeight));
    Scene* scene = Scene::create();
    scene->addChild(DemoLayer::create());
    director->runWithScene(scene);
    return true;
}

void DemoApplication::applicationDidEnterBackground() {
    engine::log("entered the background");
}

void DemoApplication::applicationWillEnterForeground() {
    engine::log("back in the foreground");
}

}  // namespace farm
