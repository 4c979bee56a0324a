#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
class SpriteBatchNode;
}  // namespace engine
class Building;
class BuildingConfig;
class BuildingLayerMovieListener;
class BuildingManager;
class ItemConfig;
class KPXMovieClipInstance;
class KPXMovieClipStage;

// The map object of one building: its tile rectangle (from its record, or from a placement tile while
// it is being placed), turned when flipped, its picture standing on its footprint, the construction
// and opening animations every kind shares, the tile tint of add and edit mode, the tap bounce, the
// click-sound throttle and the tutorial arrow. Taps, ticks and drag operations go to the manager of
// the building's kind (BuildingManager::getManagetByType of the row's type).
//
// For the kinds: a kind layer overrides showImage as resetImage() followed by drawing its own
// picture into contentLayer_ (imageSprite_, imageNode_, imageClip_ are the pieces this base hides,
// shows and removes). The plain showImage draws the row's picture (BuildingConfig::getImage), which is
// what kinds without a layer of their own show.
class BuildingLayer : public engine::Layer {
public:
    // The shared construction clip, drawn for a 5 x 5 building.
    static constexpr const char* kCreationClip = "ui/animation/createBuilding";
    static constexpr int kCreationClipTiles = 5;
    static constexpr int kCreationStageZ = 2;
    // The "building" clip holds here once its round has ended, or while a construction is shown.
    static constexpr int kCreationHoldFrame = 61;
    // On this frame event of the construction start the clip snaps to the fitted size.
    static constexpr int kCreationSnapFrame = 47;
    static constexpr float kOpenImageDelay = 0.5f;
    // Creation picture states.
    static constexpr int kPictureUnderConstruction = 1;
    static constexpr int kPictureWaitingToOpen = 2;
    static constexpr int kPictureOpened = 3;
    // The tile tint of add and edit mode.
    static constexpr const char* kTintPicture = "test.png";
    static constexpr int kTintZ = 10001;
    // The tutorial arrow.
    static constexpr const char* kArrowPicture = "ui/dialog/003010.png";
    static constexpr int kArrowZ = 100000;
    static constexpr float kArrowRotation = 35;
    static constexpr float kArrowBob = 20;
    static constexpr float kArrowBobSeconds = 0.5f;
    // The tap bounce of kinds from this building type up (trees, decorations, function buildings,
    // obstacles).
    static constexpr int kFirstBouncingType = 3;
    static constexpr float kBounceSeconds = 0.1f;
    static constexpr const char* kConstructionSound = "Construction01.mp3";
    static constexpr const char* kOpenSound = "openBox.mp3";
    static constexpr const char* kClickSounds[2] = {"Is_Building01.wav", "Is_Building02.wav"};

    static BuildingLayer* create();
    ~BuildingLayer() override;
    // Makes the content layer every picture is drawn into.
    bool init() override;

    // --- What the kinds override ------------------------------------------------------------------
    // Resets the picture (resetImage), then draws the row's picture.
    virtual void showImage();
    // Takes a placed building: its record and table row (both held), its flip, its picture, and sizes
    // the content layer to its footprint.
    virtual void initWithBuild(Building* building);
    // Whether the building may be moved or turned in edit mode (never while visiting).
    virtual bool canOptBuild();
    // The opening has ended: the construction clip goes and the picture shows again.
    virtual void buildCollectFinish();
    // The construction display the kinds' ticks ask for: 1 under construction, 2 built and waiting to
    // be opened. While a construction or opening animation runs it only keeps the picture hidden.
    virtual void showCreateImage(int state);
    virtual void changeBuildStatus(int status);
    // The end of a round of a clip a BuildingLayerMovieListener was registered for: "clear" removes
    // the layer (kept until the end of the frame, since it runs inside the clip's update), "building"
    // holds the construction clip, "open" ends the opening.
    virtual void movieClipFinish(const std::string& name);
    virtual void showRemoveAction();
    // Hit test in map-layer space against the picture's box (the row's width x height centred on the
    // footprint, else the footprint's box), edges included.
    virtual bool isInCurLayer(const engine::Point& mapPoint);
    // The opening animation, run when a finished construction is opened.
    virtual void showCreateFinishAni();
    // The tile tint on and off.
    virtual void showInEditAni();
    virtual void showNormalAni();
    // One of the two click sounds, queued; no throttle (the kinds ask checkCanPlaySound first).
    virtual void playNormalClickSound(int unused);

    // --- Set-up, tick and taps ----------------------------------------------------------------------
    // A building bought in the shop, not yet placed: the row only, unturned.
    void initWithBuildConfig(BuildingConfig* config);
    // Per frame, with a record: the kind manager's step.
    void tick(float seconds);
    // The kind manager's tap; at home, buildings from type 3 up also bounce.
    void onClick(const engine::Point& touch);
    // The kind manager's answer for an item dragged over the building (0 nothing, 1 done, 3 stop).
    int optByItemConfig(ItemConfig* item, int value);

    Building* getBuilding() const { return building_.get(); }
    BuildingConfig* getConfig() const { return config_.get(); }
    BuildingManager* getManager() const { return manager_; }
    // The record's status; -1 without a record.
    int getStatus() const;
    bool needRepaire() const;

    // Turns the building (tile width and height swap) and redraws it.
    void setIsFlip(bool flipped);
    bool isFlip() const { return flipped_; }
    // The tile while being placed or edited.
    void setPlacementTile(const engine::Point& tile) { placementTile_ = tile; }
    const engine::Point& getPlacementTile() const { return placementTile_; }

    // The tile rectangle: the record's tile, else the placement tile truncated; the row's footprint,
    // turned when flipped.
    int getTileX() const;
    int getTileY() const;
    int getTileWidth() const;
    int getTileHeigth() const;
    // Puts the layer's left-bottom corner at its rectangle, at the placement tile or the record's.
    void refreshPosition(bool usePlacement);
    // The centre of the tile rectangle, where effects and fly-offs start.
    engine::Point getPositionForAni() const;
    // The position inside the layer of tile (tile x + dx, tile y + dy) plus a pixel offset.
    engine::Point getLocalPosition(int dx, int dy, float px, float py) const;
    // Whether a tile lies on the footprint (a building being placed counts from its placement tile).
    bool isInRect(const engine::Point& tile) const;

    // The tile tint: one white or red "test.png" a tile.
    void createSelectBgNode();
    void removeSelectBgNode();
    void setIsPlaceAble(bool placeable);
    // The click-sound throttle: true (and the time taken) once more than the whole seconds of the
    // settings' soundSeconds have passed since the last click sound.
    bool checkCanPlaySound();

    // --- Construction animations --------------------------------------------------------------------
    // Replaces the creation clip with a new instance of the named clip of the shared construction
    // movie, repeating; listenRound tells movieClipFinish of every round's end; fitToSize scales it to
    // the footprint, else it stands centred on a 5 x 5 footprint.
    void createBuildingCreatingAni(const std::string& name, bool listenRound, bool fitToSize);
    // The construction begins: the "building" clip with its sound, snapping to the footprint on its
    // 47th frame.
    void showStartCreateAni();
    void showNormalScaleForCreating(float seconds);
    void showCreateFinishAniFinish(float seconds);

    // Every listener made for this layer is remembered here (BuildingLayerMovieListener::create), so
    // that one on a clip outliving the layer is told when the layer goes.
    void rememberListener(BuildingLayerMovieListener* listener);

    // The tutorial arrow, bobbing at a point of the layer; hideTutoJianTou removes it.
    void showTutoJianTou(const engine::Point& point);
    void hideTutoJianTou();

    KPXMovieClipStage* getCreationStage() const { return creationStage_.get(); }
    KPXMovieClipInstance* getCreationClip() const { return creationClip_; }
    int getCreationPictureState() const { return creationPictureState_; }
    bool isCreationBusy() const { return creationBusy_; }
    engine::SpriteBatchNode* getTileTint() const { return tileTint_; }
    engine::Sprite* getTutoArrow() const { return tutoArrow_; }
    engine::Layer* getContentLayer() const { return contentLayer_; }
    engine::Sprite* getImageSprite() const { return imageSprite_; }

protected:
    BuildingLayer();

    // The base part of showImage: removes the kind's picture pieces, forgets the tint, empties the
    // content layer, hides the arrow, picks the kind's manager and sizes the layer to its footprint.
    void resetImage();
    // A construction or opening animation owns the place of the picture: a new picture starts hidden.
    bool creationHidesPicture() const;
    // Loads a clip file as the kind's picture node, on the content layer (hidden while a construction
    // clip owns the place); null when it cannot be loaded.
    KPXMovieClipStage* showClipFile(const std::string& path);
    // Makes the clip of that name on the file the picture clip (the one playing is kept, another one
    // removed), looping at the file's origin; false when the file has no such clip.
    bool playImageClip(KPXMovieClipStage* file, const std::string& name);
    // Tells movieClipFinish(name) of every round's end of the clip (a BuildingLayerMovieListener this
    // layer forgets when it goes, so a clip outliving it calls no one).
    void listenRound(KPXMovieClipInstance* clip, const std::string& name);

    engine::Layer* contentLayer_ = nullptr;  // a child
    // The kind's picture pieces, children of the content layer (the clip lives on the image node).
    engine::Sprite* imageSprite_ = nullptr;
    engine::Node* imageNode_ = nullptr;
    KPXMovieClipInstance* imageClip_ = nullptr;

private:
    void sizeContentLayer();
    void setPictureVisible(bool visible);
    // Takes the creation stage off the layer; it lives to the end of the frame, as this may run inside
    // its own update.
    void dropCreationStage();
    float fittedCreationScale() const;

    engine::Point placementTile_;
    bool flipped_ = false;
    engine::RefPtr<Building> building_;
    engine::RefPtr<BuildingConfig> config_;
    BuildingManager* manager_ = nullptr;
    engine::SpriteBatchNode* tileTint_ = nullptr;  // a child of the content layer
    engine::Sprite* tutoArrow_ = nullptr;          // a child
    engine::RefPtr<KPXMovieClipStage> creationStage_;
    KPXMovieClipInstance* creationClip_ = nullptr;  // owned by the creation stage
    // Listeners made for this layer; told when it goes, so a clip that outlives it calls no one.
    std::vector<engine::RefPtr<BuildingLayerMovieListener>> listeners_;
    double lastClickSoundTime_ = 0;
    int creationPictureState_ = 0;
    bool creationBusy_ = false;
};
