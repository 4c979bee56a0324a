// The game dies (SIGKILL) between the store's payment and the server's answer. The first run is a
// child process, this test program started again with only this test, in the child's role: it
// enters the game against the loopback game server of this process, which outlives it, and buys a
// pack. This process kills it once the server has the report (withheld, or credited with its reply
// lost), or the store's crash kills it right after the payment. A second run on the same save
// folder and store, here, reports the purchase at game entry, and the player is credited once.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/GameSettings.h"
#include "state/MoxGoldManager.h"
#include "tests/state/PurchaseFixture.h"

extern char** environ;

namespace {

using Fault = devserver::StorePurchases::Fault;
using Outcome = javaside::LoopbackStore::Outcome;

// What the child is told: its role (the store's outcome), the save folder's base, the server and
// the store's file.
constexpr const char* kRoleVariable = "FARM_PURCHASE_CHILD";
constexpr const char* kSaveVariable = "FARM_PURCHASE_SAVE_BASE";
constexpr const char* kServerVariable = "FARM_PURCHASE_SERVER";
constexpr const char* kStoreVariable = "FARM_PURCHASE_STORE";
constexpr auto kChildLimit = std::chrono::seconds(30);

struct Death {
    const char* name;
    std::optional<Fault> fault;  // what the server does with the first report
    bool crash;                  // the store's crash ends the first run instead
};

const Death kDeaths[] = {
    {"ReplyWithheld", Fault::Withhold, false},
    {"CreditedReplyLost", Fault::LoseReply, false},
    {"CrashMidPurchase", std::nullopt, true},
};

// The child's process, killed and reaped on every way out.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void kill() { ::kill(pid_, SIGKILL); }
    // The exit status once it has ended (reaped), else nothing.
    std::optional<int> ended() {
        if (pid_ <= 0)
            return status_;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
            pid_ = -1;
        }
        return status_;
    }

private:
    pid_t pid_;
    std::optional<int> status_;
};

class PurchaseProcessDeathTest : public PurchaseFixture, public ::testing::WithParamInterface<Death> {
protected:
    // The first run: game entry and a purchase, until the process is killed.
    [[noreturn]] void runChild() {
        GameSettings::current().saveBase = std::getenv(kSaveVariable);
        GameData::getInstance()->initGameInfo();
        store().setFile(std::getenv(kStoreVariable));
        store().scriptOutcomes(
            {std::string(std::getenv(kRoleVariable)) == "crash" ? Outcome::Crash : Outcome::Success});
        if (socket()->startConnect(std::getenv(kServerVariable)) &&
            waitFor([&] { return socket()->getReadyState() == 1; }) && logIn()) {
            enterGame();
            MoxGoldManager::getInstance()->buyGold(kPack);
            waitFor([] { return false; }, kChildLimit);
        }
        std::_Exit(3);  // not killed in time: the test sees the wrong ending
    }

    Child spawnChild(bool crash) {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
        std::string scratch = writablePath() + "child-tmp";
        std::filesystem::create_directories(scratch);
        std::vector<std::string> variables = {
            std::string(kRoleVariable) + "=" + (crash ? "crash" : "buy"),
            std::string(kSaveVariable) + "=" + writablePath(),
            std::string(kServerVariable) + "=" + server_->webSocketUrl(),
            std::string(kStoreVariable) + "=" + store().file(),
            "TMPDIR=" + scratch,  // the child's own scratch folders go with this test's
        };
        std::vector<char*> environment;
        for (std::string& variable : variables)
            environment.push_back(variable.data());
        for (char** inherited = environ; *inherited; ++inherited) {
            if (!std::string_view(*inherited).starts_with("TMPDIR="))
                environment.push_back(*inherited);
        }
        environment.push_back(nullptr);
        char program[] = "/proc/self/exe";
        char* argv[] = {program, filter.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, program, &actions, nullptr, argv, environment.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return Child(pid);
    }
};

TEST_P(PurchaseProcessDeathTest, PlayerIsCreditedExactlyOnceAfterTheGameIsKilled) {
    if (std::getenv(kRoleVariable))
        runChild();
    const Death& death = GetParam();
    if (death.fault)
        channel_->purchases().scriptFaults({*death.fault});

    // The first run, killed before the server's answer reaches it.
    {
        Child child = spawnChild(death.crash);
        ASSERT_TRUE(
            waitFor([&] { return channel_->purchases().reportCount() == 1 || child.ended(); }, kChildLimit));
        if (!death.crash)
            child.kill();
        ASSERT_TRUE(waitFor([&] { return child.ended().has_value(); }));
        int status = *child.ended();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    if (death.crash) {
        EXPECT_EQ(store().owed().size(), 1u);
        EXPECT_EQ(channel_->purchases().reportCount(), 0u);
    } else {
        EXPECT_EQ(records().size(), 1u);
    }
    const int credited = death.fault == Fault::LoseReply ? kPackMoney : 0;
    EXPECT_EQ(channel_->playerMoney(), kStartMoney + credited);

    // The second run, here, on the same save folder and store.
    connect();
    ASSERT_TRUE(logIn());
    EXPECT_EQ(hostMoney(), kStartMoney + credited);
    enterGame();
    ASSERT_TRUE(waitForSettled(1));
    EXPECT_EQ(hostMoney(), kStartMoney + kPackMoney);
    EXPECT_EQ(channel_->playerMoney(), kStartMoney + kPackMoney);
    EXPECT_TRUE(store().owed().empty());
}

INSTANTIATE_TEST_SUITE_P(Deaths, PurchaseProcessDeathTest, ::testing::ValuesIn(kDeaths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
