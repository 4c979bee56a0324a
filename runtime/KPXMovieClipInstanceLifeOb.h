#pragma once

namespace engine {
class Ref;
}
class KPXMovieClipInstance;

// Told when a stage creates an instance and before it ends one (the particle effects use it).
class KPXMovieClipInstanceLifeOb {
public:
    // The observer's reference-counted object, which the stage retains while it is registered.
    virtual engine::Ref* getLifeObObject() = 0;
    virtual void afterCreateMovieClipInstance(KPXMovieClipInstance* instance) = 0;
    virtual void beforeDestroyMovieClipInstance(KPXMovieClipInstance* instance) = 0;

protected:
    ~KPXMovieClipInstanceLifeOb() = default;
};
