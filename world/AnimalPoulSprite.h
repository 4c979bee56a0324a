#pragma once

#include "world/AnimalSprite.h"

// A poultry animal: its clip plays in its pen's shared clip file, on the tiles of the pen (its tile
// counts from the pen's origin tile). An eating animal strolls between free pen tiles; while the pen
// is being edited every animal runs about until edit mode ends.
class AnimalPoulSprite : public AnimalSprite {
public:
    // Clips are ordered by their height in the pen: lower stands in front.
    static constexpr int kZOrderBase = 5000;
    // A poultry animal stands this high above its tile's left-bottom corner.
    static constexpr float kStandHeight = 20;

    static AnimalPoulSprite* create();

    void initWithAnimal(Animal* animal, AnimalBuildLayer* house) override;
    void changeCurZorder() override;
    void checkNeedChangeAction() override;
    engine::Point getMapPosition() const override;
    engine::Rect boundingBox() const override;
    void changeStatus(const std::string& name) override;
    void enterNormalStatus() override;
    void enterEditStatus() override;
    std::string getMovieName() const override;
    void moveToTilePosition(const engine::Point& tile, int mode) override;
    using engine::Node::setPosition;
    void setPosition(const engine::Point& position) override;
    const engine::Point& getPosition() const override;

    // The end of a move: on to another tile while the pen is edited, else the status clip.
    void moveFinish(engine::Node* node);
    int getCurZorder() const;
    bool isInEditMode() const { return editMode_; }

protected:
    AnimalPoulSprite() = default;
    friend class engine::Layer;

private:
    bool editMode_ = false;
};
