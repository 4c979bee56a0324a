/*
 * Declares a mail as a plain record of numbers, texts and a list of button texts, filled by
 * generateByAmf.
 */
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace engine {
class Array;
}  // namespace engine
namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// A mail record, carried as the server sends it.
class GameMail : public GameObject {
public:
    static GameMail* generateByAmf(mox::MoxASObject* node);
    ~GameMail() override;

    int read = 0;
    int isHandle = 0;
    int sendTime = 0;
    std::string sender;
    std::string receiver;
    std::string title;
    std::string message;
    engine::RefPtr<engine::Array> visibleButtons;

private:
    // The constructor is private, so the key table needs this friendship to create a mail.
    friend class ModelKeyTable<GameMail>;
    GameMail() = default;
};
