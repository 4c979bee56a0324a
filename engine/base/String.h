#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/base/SmallObjectPool.h"

namespace engine {

// Boxed text, for arrays, dictionaries and notification objects.
class String : public Ref, public PooledObject {
public:
    static String* create(std::string text) {
        return static_cast<String*>((new String(std::move(text)))->autorelease());
    }
    const std::string& getString() const { return text_; }
    const char* getCString() const { return text_.c_str(); }
    int intValue() const;  // leading decimal integer, clamped to int, 0 when there is none
    double doubleValue() const;

private:
    explicit String(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

}  // namespace engine
