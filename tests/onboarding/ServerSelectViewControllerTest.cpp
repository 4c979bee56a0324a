/*
 * Drives the server list screen with taps and scrolling and checks which row is selected, how rows
 * are coloured and what the OK button reports. A test first puts its servers into the global game
 * state as a property list and then opens the screen, which builds its rows from that state. The
 * saved account decides the row selected at the start. The helpers read colours and labels back
 * from the table's live cells, so they depend on which rows are on screen at that moment.
 */
#include "onboarding/ServerSelectViewController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/PropertyList.h"
#include "tests/onboarding/OnboardingFixture.h"
#include "ui/MenuItemImageLabel.h"

namespace {

struct Server {
    std::string id;
    int status;
};

class ServerSelectViewControllerTest : public OnboardingFixture {
protected:
    void SetUp() override {
        OnboardingFixture::SetUp();
        GameData::getInstance()->initGameInfo();
    }
    // The server list of the global state, one entry per server ("index" its row + 1).
    void useServers(const std::vector<Server>& servers) {
        // The list goes through the real property-list parser, so the ids are written into the XML
        // unescaped and must not contain markup characters. The entry {"3", 2} in row 2 becomes id
        // 3, index 3, name "Server 3" and statusName "s2".
        std::string xml = "<plist><dict><key>gameserver</key><array>";
        for (std::size_t row = 0; row < servers.size(); ++row) {
            xml += "<dict><key>id</key><string>" + servers[row].id + "</string><key>index</key><integer>" +
                   std::to_string(row + 1) + "</integer><key>name</key><string>Server " + servers[row].id +
                   "</string><key>status</key><integer>" + std::to_string(servers[row].status) +
                   "</integer><key>statusName</key><string>s" + std::to_string(servers[row].status) +
                   "</string></dict>";
        }
        GameData::getInstance()->initWithDic(
            engine::PropertyList::dictionaryWithContents(xml + "</array></dict></plist>"));
    }
    // With an empty savedServer the account info is left as it is, so an account saved earlier in
    // the same test still decides the preselected row.
    ServerSelectViewController* open(const std::string& savedServer = "") {
        if (!savedServer.empty())
            GameData::getInstance()->savePlayerAccountInfo("uuid-1", savedServer, "pw");
        ServerSelectViewController* screen = show(ServerSelectViewController::create(-802000));
        screen->initWithView();
        return screen;
    }
    // A row scrolled out of view has no cell and yields a default colour instead of a crash.
    static engine::Color3B background(ServerSelectViewController* screen, unsigned row) {
        engine::TableViewCell* cell = screen->getTableView()->cellAtIndex(row);
        return cell ? cell->getChildByTag(ServerSelectViewController::kBackgroundTag)->getColor()
                    : engine::Color3B{};
    }
    // Unlike background() this needs the row to have a cell, and the tag must belong to a text
    // label, because the cast is not checked.
    static engine::LabelTTF* label(ServerSelectViewController* screen, unsigned row, int tag) {
        return static_cast<engine::LabelTTF*>(screen->getTableView()->cellAtIndex(row)->getChildByTag(tag));
    }
};

constexpr engine::Color3B kWhite = ServerSelectViewController::kSelectedColour;
constexpr engine::Color3B kGrey = ServerSelectViewController::kRowColour;

TEST_F(ServerSelectViewControllerTest, ThePreselectedRowIsTheFirstOfTheSavedServerElseRowZero) {
    // Rows 1 and 2 both carry id 3, so expecting row 1 shows that the first match wins.
    useServers({{"1", 1}, {"3", 1}, {"3", 1}});
    ServerSelectViewController* saved = open("3");
    EXPECT_EQ(saved->getSelectedRow(), 1);
    saved->removeFromParent();
    // Clears the account saved by the first open(), which would otherwise preselect row 2 of the
    // new list.
    GameData::getInstance()->savePlayerAccountInfo("", "", "");
    useServers({{"1", 1}, {"2", 1}, {"3", 1}});
    ServerSelectViewController* screen = open();
    EXPECT_EQ(screen->getSelectedRow(), 0);
    EXPECT_EQ(background(screen, 0), kWhite);
    EXPECT_EQ(background(screen, 1), kGrey);
    EXPECT_EQ(background(screen, 2), kGrey);
}

TEST_F(ServerSelectViewControllerTest, RowsShowNumberNameAndAStatusColouredByStatus) {
    useServers({{"1", 0}, {"2", 1}, {"3", 2}});
    ServerSelectViewController* screen = open();
    EXPECT_EQ(screen->numberOfCellsInTableView(screen->getTableView()), 3u);
    EXPECT_EQ(label(screen, 2, ServerSelectViewController::kNumberTag)->getString(), "3");
    EXPECT_EQ(label(screen, 2, ServerSelectViewController::kNameTag)->getString(), "Server 3");
    EXPECT_EQ(label(screen, 2, ServerSelectViewController::kStatusTag)->getString(), "s2");
    // Ordered by status 0, 1 and 2. The servers above have a status equal to their row, so the row
    // can serve as the index here.
    const engine::Color3B colours[] = {ServerSelectViewController::kClosedColour,
                                       ServerSelectViewController::kOpenColour,
                                       ServerSelectViewController::kOtherColour};
    for (unsigned row = 0; row < 3; ++row)
        EXPECT_EQ(label(screen, row, ServerSelectViewController::kStatusTag)->getColor(), colours[row])
            << row;
}

TEST_F(ServerSelectViewControllerTest, ATapMovesTheWhiteRowAndOkChoosesItAndCloses) {
    useServers({{"1", 1}, {"2", 1}, {"3", 0}});
    // Holds a reference because OK takes the screen off its parent, and getParent() is still asked
    // afterwards.
    engine::RefPtr<ServerSelectViewController> screen(open());
    tapNode(screen->getTableView()->cellAtIndex(2));
    EXPECT_EQ(screen->getSelectedRow(), 2);
    EXPECT_EQ(background(screen.get(), 0), kGrey);
    EXPECT_EQ(background(screen.get(), 2), kWhite);
    tapNode(screen->getTableView()->cellAtIndex(2));  // the chosen row again: nothing changes
    EXPECT_EQ(background(screen.get(), 2), kWhite);
    // The second tap changes no colour but still plays its sound, hence two entries.
    EXPECT_EQ(queuedSounds(), (std::vector<std::string>{"Menu_Tap.wav", "Menu_Tap.wav"}));

    tapNode(screen->getOkButton());
    // The call carries the zero-based row: 2 for the server with id 3.
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"serverSelect 2"}));
    EXPECT_EQ(screen->getParent(), nullptr);
}

TEST_F(ServerSelectViewControllerTest, OkWithoutATapChoosesThePreselectedRow) {
    // Id 7 sits in row 1, so "serverSelect 1" can be neither the id nor the index, which is 2.
    useServers({{"1", 1}, {"7", 1}});
    tapNode(open("7")->getOkButton());
    EXPECT_EQ(recorder_->calls, (std::vector<std::string>{"serverSelect 1"}));
}

TEST_F(ServerSelectViewControllerTest, AReusedRowIsColouredByItsOwnRowNotByTheRowItShowedBefore) {
    std::vector<Server> many;
    for (int i = 1; i <= 12; ++i)
        many.push_back({std::to_string(i), 1});
    useServers(many);
    ServerSelectViewController* screen = open();
    engine::TableView* table = screen->getTableView();
    // To the bottom of the list: the cells of the top rows come back for the lower ones.
    table->setContentOffset(table->maxContainerOffset());
    for (unsigned row = 0; row < 12; ++row) {
        // Rows outside the visible part have no cell and are skipped. Row 0 stays selected while
        // scrolled away, so a reused cell that kept its old white would fail here.
        if (table->cellAtIndex(row)) {
            EXPECT_EQ(background(screen, row), row == 0 ? kWhite : kGrey) << row;
        }
    }
    // Moves the selection while row 0 is out of view. When row 0 returns, its grey has to come
    // from the current selection.
    tapNode(table->cellAtIndex(11));
    EXPECT_EQ(background(screen, 11), kWhite);
    table->setContentOffset(table->minContainerOffset());
    EXPECT_EQ(background(screen, 0), kGrey);
}

}  // namespace
