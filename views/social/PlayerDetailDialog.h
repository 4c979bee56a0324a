#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/TableView.h"
#include "ui/CustomerLayer.h"

namespace engine {
class LabelAtlas;
class LabelTTF;
class Layer;
class Ref;
class Touch;
}  // namespace engine
namespace mox {
class Player;
}

// One player's name, level and records: the best day of five operations and the number of fans. The
// farm on screen shows at once; any other player is asked of the server (80010) and shows when its
// record comes back. Until then the placeholders stay.
class PlayerDetailDialog : public CustomerLayer,
                           public engine::TableViewDataSource,
                           public engine::TableViewDelegate {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kNameTag = 101;
    static constexpr int kLevelTag = 102;
    static constexpr int kMenuTag = 300;
    static constexpr int kRows = 6;
    // The fans' row: friends who liked the host, or the likes another player received.
    static constexpr int kFansRow = 5;
    // The reply that carries another player's record.
    static constexpr const char* kDetailReply = "commandType:80010";

    static PlayerDetailDialog* create(int priority);
    ~PlayerDetailDialog() override;
    bool init() override;

    // Shows the account's details: at once for the farm on screen, else after asking the server.
    void initWithInfo(const std::string& name);
    void refreshPlayerInfo(mox::Player* player);
    // The detail reply: the record of the name asked for is shown; anything else is ignored.
    void resultComeBack(engine::Ref* object);
    void menuCallback(engine::Ref* sender);
    // The 500 x 300 panel: frames, name plate and label, level badge and digits, the close button.
    engine::Layer* createPlayerInfoDialog(const engine::MenuCallback& callback);

    // A row's value for the player (0 for an absent record).
    static int rowValue(const mox::Player& player, int row);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* /*table*/, engine::TableViewCell* /*cell*/) override {}
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    const std::string& getAskedName() const { return askedName_; }
    mox::Player* getShownPlayer() const { return shown_.get(); }
    engine::Layer* getPanel() const { return panel_; }
    engine::TableView* getTable() const { return table_; }
    engine::LabelTTF* getNameLabel() const { return name_; }
    engine::LabelAtlas* getLevelLabel() const { return level_; }
    // The value text of a row on screen; empty when its cell is not shown.
    std::string valueText(int row) const;

protected:
    friend class engine::Layer;
    PlayerDetailDialog();

private:
    std::string askedName_;
    engine::RefPtr<mox::Player> shown_;
    std::vector<std::string> titles_;
    engine::Layer* panel_ = nullptr;  // children
    engine::TableView* table_ = nullptr;
    engine::LabelTTF* name_ = nullptr;
    engine::LabelAtlas* level_ = nullptr;
};
