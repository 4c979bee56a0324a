#pragma once

// The tags of the home HUD's pieces: ViewCreateHelper::createHomeView gives them, the home screen finds
// its pieces by them.
namespace home_view {

enum Tag : int {
    kHeadFrame = 1,  // the head frame is also the touchable button of the player's detail
    kGranaryButton = 2,
    kWarehouseButton = 3,
    kSettingsButton = 4,
    kChatButton = 5,
    kShopButton = 6,  // back home while visiting
    kPaperButton = 7,
    kFriendsButton = 8,
    kScreenshotButton = 9,
    kBuyGoldButton = 10,
    kBuyMoneyButton = 11,
    kVoucherButton = 12,
    kAdvertButton = 13,
    kLevelLabel = 100,
    kExpLabel = 101,
    kGranaryLabel = 102,
    kWarehouseLabel = 103,
    kGoldLabel = 104,
    kMoneyLabel = 105,
    kAdvertLabel = 106,
    kExpBar = 200,
    kExpBarCap = 201,
    kGranaryBar = 202,
    kWarehouseBar = 203,
    kPlayerPanel = 302,
    kGranaryPanel = 303,
    kWarehousePanel = 304,
    kBatch = 1000,
    kHeadImage = 1001,
    kLevelBadge = 1002,
};

// The widest the experience label and the store labels are drawn; wider texts are scaled down.
inline constexpr float kExpLabelWidth = 180;
inline constexpr float kStoreLabelWidth = 100;

// The head image is fitted to this size.
inline constexpr float kHeadImageWidth = 58;
inline constexpr float kHeadImageHeight = 56;

// The touchable buttons, in the order createHomeView appends them.
inline constexpr int kFirstButton = kGranaryButton;
inline constexpr int kLastButton = kAdvertButton;

}  // namespace home_view
