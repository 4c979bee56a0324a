#pragma once

#include <vector>

namespace engine {

// Something that reacts to the device keys (a layer with the keypad enabled).
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

// Delivers the back and menu keys to every registered delegate, oldest first. Delegates added or
// removed while a key is being delivered take effect after it; engine objects are held while called.
class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    bool isRegistered(const KeypadDelegate* delegate) const;
    void removeAllDelegates() { delegates_.clear(); }

    void dispatchBackClicked();
    void dispatchMenuClicked();

private:
    template <typename Call>
    void dispatch(Call call);
    std::vector<KeypadDelegate*> delegates_;
};

}  // namespace engine
