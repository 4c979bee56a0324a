#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

// One finger on the screen, in design coordinates (origin lower left). The dispatcher keeps it from
// began to ended/cancelled and updates it on every move; after its end or cancel has been delivered
// it is marked ended, so a handler that was handed the touch by hand can tell it is over even when
// nobody passed the end on.
class Touch : public Ref {
public:
    static Touch* create(int id, Point location);

    int getID() const { return id_; }
    Point getLocation() const { return location_; }
    Point getPreviousLocation() const { return previous_; }
    Point getStartLocation() const { return start_; }
    // Movement since the previous location.
    Point getDelta() const { return location_ - previous_; }

    // The finger has lifted (or the touch was cancelled) and every handler has been told.
    bool hasEnded() const { return ended_; }

    // Moves the touch (the dispatcher calls it).
    void moveTo(Point location) {
        previous_ = location_;
        location_ = location;
    }
    // The dispatcher calls it once the end or cancel has been delivered, or when it drops the touch.
    void markEnded() { ended_ = true; }

private:
    Touch(int id, Point location) : id_(id), location_(location), previous_(location), start_(location) {}
    int id_;
    Point location_;
    Point previous_;
    Point start_;
    bool ended_ = false;
};

// The phase of a touch delivery, passed with every touch callback.
class Event {
public:
    enum class Type { Began, Moved, Ended, Cancelled };
    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }

private:
    Type type_;
};

}  // namespace engine
