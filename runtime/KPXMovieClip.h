#pragma once

#include <string>
#include <vector>

#include "runtime/KPXMovieTypes.h"

class KPXMovieClipStage;
class KPXMovieEvent;

// An event reference of one frame: the event (null when the file's number lies outside the table)
// and the marker placement.
struct KPXEventInfo {
    const KPXMovieEvent* event = nullptr;
    kpxEventExData placement;
};

// One named clip of a movie-clip file: its frames as runs of quads and the event references per frame.
class KPXMovieClip {
public:
    KPXMovieClip(std::string name, std::vector<int> quadOffsets, std::vector<_kpxV3F_C4B2_T2F_Quad> quads,
                 std::vector<std::vector<KPXEventInfo>> frameEvents);

    const std::string& getName() const { return name_; }
    KPXMovieClipStage* getStage() const { return stage_; }
    void setStage(KPXMovieClipStage* stage) { stage_ = stage; }
    int getFrameCount() const { return static_cast<int>(quadOffsets_.size()) - 1; }
    // F + 1 offsets: frame k owns the quads offset k up to offset k+1 minus 1.
    const std::vector<int>& getQuadOffsets() const { return quadOffsets_; }
    const std::vector<_kpxV3F_C4B2_T2F_Quad>& getQuads() const { return quads_; }
    int getQuadCount(int frame) const { return quadOffsets_[frame + 1] - quadOffsets_[frame]; }
    // The references of a frame in file order (empty for frames without any).
    const std::vector<KPXEventInfo>& getEvents(int frame) const { return frameEvents_[frame]; }

private:
    std::string name_;
    KPXMovieClipStage* stage_ = nullptr;
    std::vector<int> quadOffsets_;
    std::vector<_kpxV3F_C4B2_T2F_Quad> quads_;
    std::vector<std::vector<KPXEventInfo>> frameEvents_;
};
