/*
 * Keeps a list of key listeners and calls them in the order they were added. Both keys go through
 * dispatch, which allows a listener to change the list during its call. The list holds plain
 * pointers without owning them, so a delegate must be removed before it is destroyed.
 */
#include "engine/core/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (delegate && !isRegistered(delegate))
        delegates_.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    std::erase(delegates_, delegate);
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end();
}

template <typename Call>
void KeypadDispatcher::dispatch(Call call) {
    // Walks a copy, since a call may change delegates_. The check below only compares pointers, so
    // it is harmless for a delegate already destroyed.
    for (auto delegates = delegates_; KeypadDelegate * delegate : delegates) {
        if (!isRegistered(delegate))
            continue;  // removed by an earlier one
        // Keeps the delegate alive if its own handler drops the last other reference. For a
        // delegate that is not a Ref the cast gives null and nothing is held.
        RefPtr<Ref> hold(dynamic_cast<Ref*>(delegate));
        call(delegate);
    }
}

void KeypadDispatcher::dispatchBackClicked() {
    dispatch([](KeypadDelegate* delegate) { delegate->keyBackClicked(); });
}

void KeypadDispatcher::dispatchMenuClicked() {
    dispatch([](KeypadDelegate* delegate) { delegate->keyMenuClicked(); });
}

}  // namespace engine
