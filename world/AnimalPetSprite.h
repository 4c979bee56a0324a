#pragma once

#include <vector>

#include "world/AnimalSprite.h"

class AnimalSpriteMovieListener;

// A pet: it walks the farm on the path finder's paths (in the map's entity layer, registered with the
// mover list), comes home when whistled for, runs to a filled bowl of its house when hungry and eats
// there; the end of the "eat" round feeds it (command 20001). Tapped, a ready pet is collected and a
// hungry one says to feed it at its house; then it runs off.
class AnimalPetSprite : public AnimalSprite {
public:
    static constexpr const char* kEatClip = "eat";
    // Its voice: every 60 to 119 seconds, except for the look 3.
    static constexpr int kVoiceFrom = 60;
    static constexpr int kVoiceTo = 120;
    static constexpr int kSilentLook = 3;
    // Run-to points beside a bowl, by the kind's look.
    static constexpr int kRetrieverKind = 20009;
    static constexpr engine::Point kLook1Offset{89, 9};
    static constexpr engine::Point kRetrieverOffset{67, 9};
    static constexpr engine::Point kLook2Offset{65, 10};
    static constexpr engine::Point kLook3Points[3] = {{306, -36}, {380, -2}, {455, 33}};
    // The z order follows the tile under this point of the figure (its width's middle, this high).
    static constexpr float kZOrderProbeHeight = 10;

    static AnimalPetSprite* create();
    ~AnimalPetSprite() override;

    void initWithAnimal(Animal* animal, AnimalBuildLayer* house) override;
    void changeCurZorder() override;
    void tick(float seconds) override;
    void checkNeedChangeAction() override;
    int onClick() override;
    void changeStatus(const std::string& name) override;
    std::string getMovieName() const override;
    void moveToTilePosition(const engine::Point& tile, int mode) override;
    void forgetHouse() override;

    // The whistle: home to the tile, hungry to eat (nothing while a bowl is assigned).
    void callBack(const engine::Point& tile);
    void runToAndEat(const engine::Point& point);
    // Takes the house's first free filled bowl and runs to it; 0 when there is none or the pet is not
    // hungry.
    int checkCanEat();
    // The end of a leg of the walk: the next waypoint, the bowl, or the status clip.
    void moveFinish(engine::Node* node);
    void movieClipFinish(const std::string& name);
    void playAniSound(float seconds);
    int getCurZorder() const;

    int getBowl() const { return bowl_; }
    bool wantsToEat() const { return wantsToEat_; }
    const std::vector<engine::Point>& getWaypoints() const { return waypoints_; }
    std::size_t getWaypointIndex() const { return waypointIndex_; }

protected:
    AnimalPetSprite() = default;
    friend class engine::Layer;

private:
    // Runs a timed move to a map point, then moveFinish.
    void moveTo(const engine::Point& point, int mode);
    void dropEatListener();
    void scheduleVoice();
    // The point beside a bowl to run to, in map-layer space.
    engine::Point bowlPoint(int bowl) const;

    int bowl_ = -1;
    bool wantsToEat_ = false;
    std::vector<engine::Point> waypoints_;
    std::size_t waypointIndex_ = 0;
    engine::RefPtr<AnimalSpriteMovieListener> eatListener_;
};
