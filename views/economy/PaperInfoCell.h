#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine
class PlayerOrder;

// One listing card of the newspaper (180 x 160): the owner's head and name, whether the owner asks for
// help, the goods, their price and, once the listing was tapped, the visited background. The owner's
// summary is asked for when it is missing, and the head shows once it has arrived.
class PaperInfoCell : public engine::Node {
public:
    static constexpr float kWidth = 180;
    static constexpr float kHeight = 160;
    static constexpr int kBackgroundTag = 1;
    static constexpr int kHelpTag = 2;
    static constexpr int kIconTag = 3;
    static constexpr int kNameTag = 101;
    static constexpr int kItemNameTag = 102;
    static constexpr int kPriceTag = 103;
    static constexpr const char* kBackgroundImage = "ui/dialog/007004b.png";
    static constexpr const char* kVisitedImage = "ui/dialog/007005a.png";

    static PaperInfoCell* create();
    bool init() override;

    void initWithOrder(PlayerOrder* order);
    // Shows the owner's head once the owner's summary is known; every frame until the next listing.
    void update(float dt) override;

    PlayerOrder* getOrder() const { return order_.get(); }
    engine::Sprite* getHead() const { return head_; }
    bool showsVisited() const { return showsVisited_; }

protected:
    PaperInfoCell() = default;

private:
    void setBackground(const char* image);
    void setIcon(const std::string& image);

    engine::RefPtr<PlayerOrder> order_;
    engine::Scale9Sprite* background_ = nullptr;  // children
    engine::Sprite* head_ = nullptr;
    engine::Node* icon_ = nullptr;
    bool showsVisited_ = false;
    int shownHead_ = 0;  // the summary's head image the head sprite shows; 0 none
};
