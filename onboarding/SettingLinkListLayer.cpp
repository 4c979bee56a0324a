/*
 * Holds a list of link rows, shows them in a table and opens a web page when a row's button is
 * tapped. A derived class calls addLinkTable while it sets itself up, which must happen before any
 * touch arrives because the touch methods use table_ unchecked. When a touch ends, its position is
 * stored and the table is told; the table then calls tableCellTouched, which asks the cell whether
 * that position lies on its button.
 */
#include "onboarding/SettingLinkListLayer.h"

#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/core/Touch.h"
#include "onboarding/ServerListInfo.h"
#include "onboarding/SettingMoreCell.h"
#include "onboarding/WebViewWindow.h"
#include "platform/I18nLocal.h"
#include "ui/WindowManager.h"

namespace {

// The link list is not settled yet: numbered test rows on one test picture and one test address.
constexpr const char* kTestImage = "var/item/1.png";
constexpr const char* kTestAddress = "http://127.0.0.1/";

// Texts carry the row number: n = 3 gives "test title 3" and "test description 3".
engine::Dictionary* testRow(int n) {
    engine::Dictionary* row = engine::Dictionary::create();
    const std::string number = std::to_string(n);
    row->setObject(engine::String::create(kTestImage), "image");
    row->setObject(engine::String::create(kTestAddress), "url");
    row->setObject(engine::String::create("test description " + number), "desc");
    row->setObject(engine::String::create("test title " + number), "title");
    return row;
}

}  // namespace

SettingLinkListLayer::~SettingLinkListLayer() {
    if (rows_)
        rows_->release();
}

// To be called once per layer: it takes a reference to a new array in rows_, and the destructor
// releases just the one held there.
void SettingLinkListLayer::addLinkTable(engine::Node* parent, const engine::Rect& rect) {
    rows_ = engine::Array::create();
    rows_->retain();
    for (int n = 1; n <= kRowCount; ++n)
        rows_->addObject(testRow(n));
    table_ = engine::TableView::create(this, rect.size);
    table_->setDirection(engine::ScrollView::Direction::Vertical);
    table_->setTableDelegate(this);
    // The layer forwards its own touches to the table, so the table must not listen for them as
    // well.
    table_->setTouchEnabled(false);
    table_->setPosition(rect.origin);
    parent->addChild(table_, 1);
    table_->reloadData();
}

engine::Size SettingLinkListLayer::cellSizeForTable(engine::TableView*) {
    return SettingMoreCell::kSize;
}

unsigned SettingLinkListLayer::numberOfCellsInTableView(engine::TableView*) {
    return rows_ ? static_cast<unsigned>(rows_->count()) : 0;
}

engine::TableViewCell* SettingLinkListLayer::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // The cast gives null both for an empty reuse queue and for a cell of another type, and a new
    // cell is made in either case.
    auto* cell = dynamic_cast<SettingMoreCell*>(table->dequeueCell());
    if (!cell)
        cell = SettingMoreCell::create();
    cell->initWithConfig(static_cast<engine::Dictionary*>(rows_->objectAtIndex(idx)), static_cast<int>(idx));
    return cell;
}

void SettingLinkListLayer::tableCellTouched(engine::TableView*, engine::TableViewCell* touched) {
    auto* cell = dynamic_cast<SettingMoreCell*>(touched);
    // A tap elsewhere on the row does nothing; only the button opens the page.
    if (!cell || !cell->isClickInImage(touchEnd_))
        return;
    auto* row = static_cast<engine::Dictionary*>(rows_->objectAtIndex(cell->getIdx()));
    const std::string title = ServerListInfo::text(row, "title");
    // The page's priority is 1000 less than this layer's: a layer at -200 opens its page at -1200.
    WebViewWindow* page = WebViewWindow::create(getTouchPriority() - kPagePriorityStep);
    WindowManager::getInstance()->addWindow(page);
    // The title is both the lookup key and the fallback, so a title without a translation is shown
    // as it is.
    page->showWebView(getLocalizedString(title.c_str(), title.c_str()), ServerListInfo::text(row, "url"));
}

bool SettingLinkListLayer::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    table_->touchBegan(touch, event);
    return true;
}

void SettingLinkListLayer::touchMoved(engine::Touch* touch, engine::Event* event) {
    table_->touchMoved(touch, event);
}

void SettingLinkListLayer::touchEnded(engine::Touch* touch, engine::Event* event) {
    // Keeps the layer alive until the table has finished with the touch, since a tap can open a
    // window from inside this call.
    engine::RefPtr<SettingLinkListLayer> self(this);
    // Has to be stored before the table is told, because tableCellTouched runs inside that call
    // and reads it.
    touchEnd_ = touch->getLocation();
    table_->touchEnded(touch, event);
}

void SettingLinkListLayer::touchCancelled(engine::Touch* touch, engine::Event* event) {
    table_->touchCancelled(touch, event);
}
