/*
 * Looks up, adds and removes names in engine arrays, relying on one linear search that answers
 * npos for a missing name or a null list.
 */
#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"

// Account-name lists (engine arrays of texts), compared byte for byte.
namespace NameList {

inline std::size_t indexOf(const engine::Array* list, const std::string& name) {
    if (list == nullptr)
        return engine::Array::npos;
    for (std::size_t i = 0; i < list->count(); ++i) {
        auto* text = dynamic_cast<engine::String*>(list->objectAtIndex(i));
        // Entries that are not strings are passed over but still count towards the index.
        if (text != nullptr && text->getString() == name)
            return i;
    }
    return engine::Array::npos;
}

inline bool contains(const engine::Array* list, const std::string& name) {
    return indexOf(list, name) != engine::Array::npos;
}

inline std::string at(const engine::Array* list, std::size_t index) {
    // The index goes to objectAtIndex unchecked. A null list or an entry that is not a string
    // gives an empty text.
    auto* text = list != nullptr ? dynamic_cast<engine::String*>(list->objectAtIndex(index)) : nullptr;
    return text != nullptr ? text->getString() : std::string();
}

// Appends the name when it is not listed yet, creating the list.
inline void addOnce(engine::RefPtr<engine::Array>& list, const std::string& name) {
    if (!list)
        list = engine::Array::create();
    if (!contains(list.get(), name))
        list->addObject(engine::String::create(name));
}

inline void removeFirst(engine::Array* list, const std::string& name) {
    // A null list gives npos here, so it is not dereferenced below. One match is removed; later
    // duplicates stay.
    std::size_t index = indexOf(list, name);
    if (index != engine::Array::npos)
        list->removeObjectAtIndex(index);
}

}  // namespace NameList
