#pragma once

#include <vector>

namespace engine {

class Ref;

// Holds one reference to each auto-released object until drain(), which the director calls once
// per frame (tests call it directly). Objects auto-released while draining wait for the next drain.
class AutoreleasePool {
public:
    static AutoreleasePool& current();

    void addObject(Ref* object);
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;  // kept between drains so that large frames do not regrow it
};

}  // namespace engine
