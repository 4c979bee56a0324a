#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "world/MapFigure.h"

namespace engine {
class Sprite;
}
class Animal;
class AnimalBuildLayer;
class FeedAnimalConfig;
class KPXMovieClipInstance;
class KPXMovieClipStage;

// The figure of one animal of an animal building: it mirrors its record's status in its clip
// ("hungry", "wait", "harvest"), turns an eating animal ready once its output time has passed (the
// record only: no command), and after a quiet spell of 10 to 19 seconds may move. Poultry
// (AnimalPoulSprite) stand on the tiles of their pen, pets (AnimalPetSprite) walk the farm. The same
// class is the shop's placement preview of an animal kind (initWithConfig).
//
// The house owns its figures; a figure does not hold its house, which tells it when it goes
// (forgetHouse), so a figure outliving its house (held by a status bar, a pending action) does nothing
// to it.
class AnimalSprite : public engine::Layer, public MapFigure {
public:
    // Move modes.
    static constexpr int kWalkMode = 1;
    static constexpr int kRunMode = 2;
    static constexpr int kEditRunMode = 3;
    // Status on show before the first tick.
    static constexpr int kNoStatus = -1;
    // The quiet spell before a move: a whole number of seconds from 10 up to 19.
    static constexpr int kQuietFrom = 10;
    static constexpr int kQuietTo = 20;
    static constexpr const char* kWalkClip = "walk";
    static constexpr const char* kRunClip = "run";

    // A poultry figure for a kind of type 1, a pet's for any other; null without a row.
    static AnimalSprite* createAnimalSprite(FeedAnimalConfig* row);
    ~AnimalSprite() override;
    bool init() override;

    // --- The shop's placement preview ---------------------------------------------------------------
    // The kind's picture centred on the figure.
    void initWithConfig(FeedAnimalConfig* row);
    void setPlacementTile(const engine::Point& tile) { placementTile_ = tile; }
    const engine::Point& getPlacementTile() const { return placementTile_; }
    // Whether a tile lies on the placement rectangle (one tile).
    bool isInRect(const engine::Point& tile) const;
    // White when the animal may go where it is, red when not.
    void setIsPlaceAble(bool placeable);
    // Puts the figure at the middle of its placement rectangle.
    void refreshPosition(int unused);

    // --- Sounds -------------------------------------------------------------------------------------
    // One of the two sounds of a look (aType 1 to 7), picked at random; empty for any other look.
    static std::string getSoundByType(int aType);
    // Queues a sound of the look at most once per whole seconds of the settings' soundSeconds; a look
    // without sounds is silent.
    static void playSound(int aType);
    // Forgets when each look last sounded (the times otherwise live as long as the process).
    static void forgetSoundTimes();

    // --- The animal's figure ------------------------------------------------------------------------
    // Binds the animal, its kind and its house; drops the preview and any clip; one tile in size.
    virtual void initWithAnimal(Animal* animal, AnimalBuildLayer* house);
    virtual void changeCurZorder() {}
    // Per frame (from the house's manager, and for pets from the mover list).
    virtual void tick(float seconds);
    // Called after a quiet spell: the figure may move.
    virtual void checkNeedChangeAction() {}
    // Where effects and fly-offs of this animal start, in map-layer space.
    virtual engine::Point getMapPosition() const;
    // A tap routed to the figure: non-zero when taken.
    virtual int onClick() { return 1; }
    engine::Rect boundingBox() const override;
    // Shows the named clip: stops every move, drops a clip of another name, stamps the time.
    virtual void changeStatus(const std::string& name);
    virtual void enterNormalStatus();
    virtual void enterEditStatus();
    // The clip of the status on show.
    virtual std::string getMovieName() const { return "wait"; }
    // Shows "walk" (mode 1) or "run" (above 1), takes the tile as its own and sets off.
    virtual void moveToTilePosition(const engine::Point& tile, int mode);
    using engine::Node::setPosition;
    void setPosition(const engine::Point& position) override;
    const engine::Point& getPosition() const override;

    // The mover list's routing: the figure's tick; a tap, never while visiting.
    void tickFigure(float seconds) override { tick(seconds); }
    bool clickFigure(bool visiting) override { return !visiting && onClick() != 0; }

    // The house is going: every move, bowl and listener is dropped and the house forgotten.
    virtual void forgetHouse();

    Animal* getAnimal() const { return animal_.get(); }
    FeedAnimalConfig* getConfig() const { return config_.get(); }
    AnimalBuildLayer* getHouse() const { return house_; }
    // Poultry: relative to the pen's origin tile; pets: a map tile.
    const engine::Point& getTile() const { return tile_; }
    void setTile(const engine::Point& tile) { tile_ = tile; }
    KPXMovieClipStage* getStage() const { return stage_.get(); }
    KPXMovieClipInstance* getClip() const { return clip_.get(); }
    engine::Sprite* getPreview() const { return preview_; }
    int getShownStatus() const { return shownStatus_; }
    int getMoveMode() const { return moveMode_; }
    bool isMoving() const { return moving_; }

protected:
    AnimalSprite();

    // Drops the clip on show (it ends at once).
    void dropClip();
    // A new clip of the name from the figure's clip file, repeating forever; null without one.
    KPXMovieClipInstance* createClip(const std::string& name);
    // Faces the clip towards a move's end: mirrored when it lies to the right.
    void faceTowards(const engine::Point& from, const engine::Point& to);
    static double now();
    static engine::Size tileSize();

    engine::Point tile_;
    engine::Point placementTile_;
    engine::Size placementSize_{1, 1};
    engine::Sprite* preview_ = nullptr;  // a child while previewing
    engine::RefPtr<FeedAnimalConfig> config_;
    engine::RefPtr<Animal> animal_;
    double statusTime_ = 0;
    AnimalBuildLayer* house_ = nullptr;  // forgotten when the house goes
    engine::RefPtr<KPXMovieClipStage> stage_;
    engine::RefPtr<KPXMovieClipInstance> clip_;
    int moveMode_ = 0;
    int shownStatus_ = kNoStatus;
    bool moving_ = false;
};
