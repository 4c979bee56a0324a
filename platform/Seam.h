#pragma once

#include <functional>
#include <memory>
#include <utility>

// An interface a lower level of the game declares for what it asks of a level above it (open a
// window, show a tip, read the save folder), with do-nothing answers of its own. The level above
// installs its implementation at start-up; until then, and in the lower level's own tests, get()
// answers the interface's do-nothing instance, so the lower level runs alone.
//
//   class TipManagerSeam : public Seam<TipManagerSeam> {
//   public:
//       virtual void showTipInfo(const std::string&) {}
//   };
//   TipManagerSeam::get()->showTipInfo(text);                              // the caller
//   TipManagerSeam::install([] { return TipManager::getInstance(); });    // the wiring above
//
// Main thread only.
//
// While a SeamSilence lives, every seam of its thread answers its do-nothing instance (and the sound
// manager plays nothing): the rules run on a player that is not on the screen open, show, sound and
// ask nothing.
class SeamSilence {
public:
    SeamSilence() { ++depth(); }
    ~SeamSilence() { --depth(); }
    SeamSilence(const SeamSilence&) = delete;
    SeamSilence& operator=(const SeamSilence&) = delete;

    static bool active() { return depth() > 0; }

private:
    static int& depth() {
        static thread_local int value = 0;
        return value;
    }
};

template <typename Interface>
class Seam {
public:
    using Provider = std::function<Interface*()>;

    virtual ~Seam() = default;

    // The implementation put in place by replaceImplementation, else the provider's answer when it is not
    // null, else the do-nothing instance. Never null.
    static Interface* get() {
        static Interface doNothing;
        if (SeamSilence::active())
            return &doNothing;
        if (Interface* owned = ownedInstance().get())
            return owned;
        if (const Provider& provider = installedProvider()) {
            if (Interface* answer = provider())
                return answer;
        }
        return &doNothing;
    }

    // The implementation of the level above, asked on every call: a singleton it destroys and remakes
    // (a restart) stays current, and a provider may answer null while its object does not exist. An
    // empty provider removes it.
    static void install(Provider provider) { installedProvider() = std::move(provider); }

    // An implementation owned by the seam, in place of the provider (test recorders); null removes it.
    static void replaceImplementation(Interface* instance) { ownedInstance().reset(instance); }

private:
    static Provider& installedProvider() {
        static Provider provider;
        return provider;
    }
    static std::unique_ptr<Interface>& ownedInstance() {
        static std::unique_ptr<Interface> owned;
        return owned;
    }
};
