#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "onboarding/TutoLevelScript.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class LayerColor;
class MenuItem;
class Node;
}  // namespace engine
class Animal;
class AnimalBuildLayer;
class BuildingLayer;
class KPXMovieClipInstance;

// The scripted tutorial, above the window layer: story and instruction dialogs, the walking guide on
// the map and the instruction movies in its dialog node; while a script runs (subStage above 0) the
// rest of the game holds back, and the script moves on through next, called by this layer's taps, its
// clip and action callbacks and the hooks of the map, the managers and the windows. The scripts come
// from the table of level scripts (TutoLevelScript.h).
class TutoLayer : public CustomerLayer, public TutoLayerSeam {
public:
    // What a claimed tap does (touchAction).
    static constexpr int kTapAdvances = 0;
    static constexpr int kTapWaits = 1;
    static constexpr int kTapInRect = 2;
    static constexpr int kTapOnBuilding = 3;
    static constexpr int kTapEndsOrder = 4;
    static constexpr int kTapEndsVisit = 5;
    // touchMode: touches pass to the layers below, or every touch is claimed.
    static constexpr int kTouchesPass = 0;
    static constexpr int kTouchesClaimed = 1;
    // Tags of the arrow in the dialog node, and of kind 5's two fading layers on this layer.
    static constexpr int kArrowTag = 1;
    static constexpr int kFadePictureTag = 1;
    static constexpr int kFadeBlackTag = 2;
    static constexpr const char* kTapSound = "Menu_Tap.wav";

    static TutoLayer* create(int priority) { return createWithPriority<TutoLayer>(priority); }
    ~TutoLayer() override;

    // Adds the dialog node (a transparent layer of the screen's size).
    bool init() override;
    // Claims (and swallows) every touch in touch mode 1 while the layer is visible; none in mode 0.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch*, engine::Event*) override {}
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch*, engine::Event*) override {}

    // --- What the rest of the game calls ----------------------------------------------------------------
    // Starts the script of the host player's level (atLevelUp: after its level-up window).
    void checkTuto(bool atLevelUp) override;
    // The next queued dialog, else (unless keepStep) stepId + 1 and the running script's step.
    void next(bool keepStep) override;
    // Ends the running script; the first deferred level-up window opens.
    void initTutoStatus();
    void feedAnimalCheck() override;
    void colleckAnimalCheck() override;
    void buyFeedAnimalCheck() override;
    void speedAnimalCheck() override;
    void showMacheTuto() override;
    void showSystemOrderTuto() override;
    void showNpcSystemOrderDialog() override;
    void showJiuGuanTuto() override;
    void showMaTouTuto() override;

    // --- Operations of the scripts ----------------------------------------------------------------------
    // The analytics event "FINISH_BAS_TUTO<step>" and command 2008 "34,<step>" (batched).
    void recordCurOptToServer();
    // Map zoom 0.7 at once when it is not.
    void checkMapScroolViewStatus();
    // Centres the map on a tile rectangle.
    void moveMapToCenter(const engine::Rect& tileRect, bool animated);
    // The tutorial arrow at a screen point: kind 0 bobs up, 1 sideways, any other stands still. The
    // caller adds it to the dialog node.
    engine::Node* createJT(const engine::Point& point, int kind);
    // Opens the shop on the first shop row unlocking at the running script's level.
    void showShopView();
    // The end of a script's timed action, and of the guide's walk-in.
    void moveActionFinish(engine::Node* node);
    void npcMoveActionFinish(engine::Node* node);
    // Puts a level's check and script in place of the table's (tests give small scripts).
    void setLevelScript(int level, TutoLevelScript script) { scripts_[level] = std::move(script); }

    // --- Dialogs, the guide and the instruction movies --------------------------------------------------
    void showCommondDialog(const std::string& text, int dialogType, int npc);
    // The guide's (kind 2: the minister's) picture with a bubble over a half-dark screen.
    void showFullScreenDialog(int kind, const std::string& text);
    // A new speech bubble node of w x h; the caller places and adds it.
    engine::Node* createTalkDialog(const std::string& text, float width, float height);
    // The guide on the map playing clip 0-5 ("walk", "wait1", ...), standing at tile (x, y) when both
    // are above 0, else where it stands.
    void createNpcMovie(int clip, int x, int y);
    void createNpcMovieWithDialog(int clip, int x, int y, const std::string& text);
    // A new dialog node of instruction movie 1-5; its OK button shows after the clip's first pass.
    engine::Node* createShowMovieClipDialog(int n);
    void movieClipFinish(int index);
    // The movie's OK button.
    void menuCallback(engine::Ref* sender);

    // --- State the scripts set --------------------------------------------------------------------------
    int levelScript = 0;
    engine::LayerColor* dialogNode = nullptr;  // a child of this layer
    std::vector<int> targetOids;
    int targetCid = 0;
    engine::RefPtr<engine::Array> dialogQueue;  // TutoDialogInfo
    int touchMode = kTouchesPass;
    int touchAction = kTapAdvances;
    engine::Rect allowedRect;
    engine::RefPtr<engine::MenuItem> movieOkButton;  // of the last movie dialog

protected:
    TutoLayer();
    friend class engine::Layer;

private:
    void tapInAllowedRect(const engine::Point& location);
    void tapOnTargetBuilding(const engine::Point& location);
    void tapEndsVisitorOrder(const engine::Point& location);
    void tapEndsVisit(const engine::Point& location);
    // The building layer of the map that a tap at the map point hits among the targets; null for none.
    BuildingLayer* targetBuildingAt(const engine::Point& mapPoint) const;
    // The host's coop (type 10001) and its layer on the map.
    AnimalBuildLayer* coopLayer() const;
    // The first animal of the coop that a rule picks, in list order.
    Animal* firstCoopAnimal(bool (*rule)(const Animal&)) const;
    // The guide beside the coop saying the text, the map centred on it.
    void guideBesideCoop(const std::string& text);
    void pointAtAnimal(int animalOid);
    // Starts the second half of level 17 at a repaired tavern or dock.
    void showRepairedBuildingTuto(int kind, int subStage, int stepId, const char* key, const char* fallback,
                                  int guideDx, bool animated);
    void addBackground(int dialogType);
    void addSpeaker(int npc, const std::string& text);
    void addFullScreenLayer(engine::Node* parent, int alpha, int z = 0, int tag = -1);

    std::map<int, TutoLevelScript> scripts_;
};
