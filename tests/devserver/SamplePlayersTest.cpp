#include "devserver/SamplePlayers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "devserver/AccountHandlers.h"
#include "devserver/AccountStore.h"
#include "devserver/GameServer.h"
#include "engine/base/AutoreleasePool.h"
#include "tests/support/SampleContent.h"
#include "tests/support/ScratchFolder.h"

namespace devserver {
namespace {

// Every sample player packet but the new player's becomes an account reached by name; a run that finds
// the account stored already keeps its farm as it was left; a damaged packet is left out.
TEST(SamplePlayersTest, EverySamplePlayerButTheNewOneIsAnAccountByNameThatKeepsItsFarm) {
    engine::AutoreleasePool::LocalScope pool;
    testsupport::ScratchFolder scratch;
    const std::filesystem::path players = scratch.file("players");
    std::filesystem::create_directories(players);
    const std::filesystem::path served = testsupport::servedFolder() + "players";
    std::filesystem::copy_file(served / "rich.amf", players / "rich.amf");
    std::filesystem::copy_file(served / "new.amf", players / "new.amf");
    std::ofstream(players / "broken.amf") << "not a packet";

    AccountStore store(scratch.file("accounts.json"));
    EXPECT_EQ(seedSamplePlayers(store, players.string()), 1);
    ASSERT_EQ(store.accounts().size(), 1u);
    const std::optional<AccountStore::Account> rich = store.findByName("farmer-rich");
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->uuid, "uuid-rich-0002");
    EXPECT_FALSE(rich->farm.empty());

    ASSERT_TRUE(store.saveFarm(rich->uuid, "changed"));
    AccountStore again(scratch.file("accounts.json"));
    EXPECT_EQ(seedSamplePlayers(again, players.string()), 0);
    EXPECT_EQ(again.findByName("farmer-rich")->farm, "changed");
    EXPECT_EQ(seedSamplePlayers(again, scratch.file("missing")), 0);
}

// Nothing logs in as a sample player: it has no password, and an empty digest matches nothing.
TEST(SamplePlayersTest, NoLogInReachesASamplePlayer) {
    engine::AutoreleasePool::LocalScope pool;
    AccountStore store;
    ASSERT_TRUE(store.addSamplePlayer("uuid-friend", "friend", "farm"));
    EXPECT_FALSE(store.addSamplePlayer("uuid-friend", "other", "farm"));
    EXPECT_FALSE(store.addSamplePlayer("uuid-other", "friend", "farm"));
    GameServer server(0);
    GameChannel channel(server);
    for (const auto& [type, args] : {std::pair{1006, "friend,"}, std::pair{1006, "friend"},
                                     std::pair{1001, "uuid-friend,"}, std::pair{1001, "uuid-friend,x"}}) {
        mox::MoxASObject* reply =
            AccountHandlers::answer(channel, store, GameChannel::Command{"", 1, type, args});
        EXPECT_TRUE(reply && reply->getClassName() == GameChannel::kErrorClass) << type << " " << args;
    }
}

}  // namespace
}  // namespace devserver
