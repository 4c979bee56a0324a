#pragma once

namespace mox {
class MoxASObject;
}

// The replies and pushed events of the friends, the visits and the way home, of the help on a friend's
// tree and of the social account binding: each applied to the host (or the visited) player, then
// posted where screens wait for it.
class FriendReplies {
public:
    // True when the command is one of these (and was handled).
    static bool handle(int type, mox::MoxASObject* payload);

private:
    static void bindThirdPart(mox::MoxASObject* payload);
    static void backHome(mox::MoxASObject* payload);
    static void helpedTree(mox::MoxASObject* payload);
    static void treeHelpedByFriend(mox::MoxASObject* payload);
    static void friendState(mox::MoxASObject* payload);
    static void agreed(mox::MoxASObject* payload);
    static void found(mox::MoxASObject* payload);
    static void visited(mox::MoxASObject* payload);
    static void summaries(mox::MoxASObject* list);
    static void recommended(mox::MoxASObject* payload);
    static void requestReceived(mox::MoxASObject* payload);
    static void requestAccepted(mox::MoxASObject* payload);
    static void friendLeft(mox::MoxASObject* payload);
};
