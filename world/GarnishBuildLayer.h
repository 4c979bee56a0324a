#pragma once

#include <string>

#include "world/BuildingLayer.h"

// A decoration on the map: its picture, or, for a row without one, its clip ("wait1"; "wait" for
// 10053 to 10058, an even id of which is a big one drawn on the file of the id below). A fence piece
// picks its picture by the pieces of its row beside it (column + 1: bit 0, row + 1: bit 1), also while
// one of them is dragged in edit mode.
class GarnishBuildLayer : public BuildingLayer {
public:
    static constexpr int kFirstAnimated = 10053;
    static constexpr int kLastAnimated = 10058;
    // Rows from here keep their picture centred on its own size.
    static constexpr int kFirstCentred = 10059;
    static constexpr float kBigScale = 10.0f / 7.0f;
    static constexpr float kLowClipDrop = 20;
    // Fence shapes.
    static constexpr int kRightNeighbour = 1;
    static constexpr int kUpperNeighbour = 2;

    static GarnishBuildLayer* create();

    void showImage() override;
    // Within the picture's box standing on the middle of the footprint, for a decoration with a
    // picture; the base test otherwise.
    bool isInCurLayer(const engine::Point& mapPoint) override;

    using BuildingLayer::tick;
    // A fence piece joins its picture to its neighbours of the same row; `edited` for the piece being
    // dragged in edit mode, which counts from its placement tile.
    void tick(float seconds, bool edited);
    // The clip of an animated decoration, starting at a random frame.
    void createInstance();
    // Rows 10053 to 10058.
    static bool needCheckIsBig(int gid) { return gid >= kFirstAnimated && gid <= kLastAnimated; }
    // The picture and the mirroring of a fence shape.
    static std::string fencePicture(int gid, int shape);
    static bool fenceFlipped(int shape) { return shape == kUpperNeighbour; }
    // Where a picture below row 10059 stands off its base place.
    static engine::Point pictureOffset(int gid, bool flipped);

    int getFenceShape() const { return shape_; }
    KPXMovieClipInstance* getDecorationClip() const { return imageClip_; }

protected:
    GarnishBuildLayer() = default;
    friend class engine::Layer;

private:
    bool isSameRow(const BuildingLayer* other) const;

    int shape_ = 0;
};
