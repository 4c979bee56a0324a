#pragma once

// Tags of the visit HUD's pieces above the base tag its builder is given.
namespace visit_view {

enum Tag {
    kPreviousButton = 1,
    kPreviousHead = 2,
    kNextButton = 3,
    kNextHead = 4,
    kGuildButton = 5,
    kHeadButton = 6,
    kUnusedButton = 7,
    kLikeButton = 8,
    kAddFriendButton = 9,
    kPreviousLevel = 101,
    kPreviousName = 102,
    kNextLevel = 103,
    kNextName = 104,
    kLevel = 105,
    kName = 106,
};

constexpr int kFirstButton = kPreviousButton;
constexpr int kLastButton = kAddFriendButton;

}  // namespace visit_view
