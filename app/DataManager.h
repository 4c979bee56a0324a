#pragma once

#include "engine/base/Ref.h"

// The command queue held by the global state. Placeholder: the operations the shell calls, doing
// nothing until the queue and its batching are built.
class DataManager : public engine::Ref {
public:
    static DataManager* create() { return new DataManager(); }  // owned by the caller

    virtual void initialize() {}
    // Queues the command text "<type>|<args>"; immediate above 0 sends the queue at once.
    virtual void addCommand(int /*type*/, const char* /*args*/, int /*immediate*/) {}
    // The queue's clock: submit timer, reply time-out and keep-alive; first in every frame.
    virtual void tickForSubmitCommand() {}
    // Takes the queue timings from the configuration's system row.
    virtual void onConfigReadSucc() {}

protected:
    DataManager() = default;
};
