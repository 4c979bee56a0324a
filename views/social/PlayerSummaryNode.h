#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

class SimplePlayerInfo;

// A node that shows another player from the host's summaries: the summary is asked for when the host
// does not hold it and looked for every frame until it arrives; refreshView then shows it.
class PlayerSummaryNode : public engine::Node {
public:
    ~PlayerSummaryNode() override;

    // Shows the held summary.
    virtual void refreshView() = 0;
    // Looks for the awaited summary.
    void update(float dt) override;

    const std::string& getName() const { return name_; }
    SimplePlayerInfo* getInfo() const { return info_.get(); }
    bool isWaiting() const { return waiting_; }

protected:
    PlayerSummaryNode();
    // The name's summary from the host, shown at once; without one it is asked for and awaited.
    void watchSummary(const std::string& name);

private:
    void take(SimplePlayerInfo* info);

    std::string name_;
    engine::RefPtr<SimplePlayerInfo> info_;
    bool waiting_ = false;
};
