#pragma once

#include <vector>

#include "runtime/PPNodeProtocol.h"

namespace PPLib {

// A set of callbacks, each retained (through its object) while a member; every call goes to all of
// them, in the order they were added.
class PPNodeCallbackCollection : public PPNodeCallback {
public:
    PPNodeCallbackCollection() = default;
    ~PPNodeCallbackCollection();
    PPNodeCallbackCollection(const PPNodeCallbackCollection&) = delete;
    PPNodeCallbackCollection& operator=(const PPNodeCallbackCollection&) = delete;

    void add(PPNodeCallback* callback);
    void remove(PPNodeCallback* callback);
    // Releases every member.
    void clear();
    bool contains(PPNodeCallback* callback) const;
    std::size_t size() const { return members_.size(); }

    engine::Ref* getObject() override { return nullptr; }
    void ppNodeStartCallback(PPNode* node) override;
    void ppNodeStepCallback(PPNode* node, float time) override;
    void ppNodeBeginSlowStopCallback(PPNode* node, float time) override;
    void ppNodeStopCallback(PPNode* node, float time) override;

private:
    template <typename Call>
    void forEach(Call call);

    std::vector<PPNodeCallback*> members_;
};

}  // namespace PPLib
