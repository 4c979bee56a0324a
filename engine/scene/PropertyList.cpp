/*
 * Turns property list XML into a tree of engine objects. parse() loads the text, finds the first
 * element inside <plist> and hands it to readValue(), which calls itself for the contents of dicts
 * and arrays. The dictionary functions are layers on top that add the check of the root's type and
 * the reading of the file. A failure anywhere gives null for the whole list, and the reason is
 * written where the failure is found, so callers pass null upwards without touching the message.
 */
#include "engine/scene/PropertyList.h"

#include <pugixml.hpp>

#include <cstring>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/core/ReadFile.h"

namespace engine {

namespace {

// Callers may pass no error string, so every message goes through this check.
void setError(std::string* error, const std::string& text) {
    if (error)
        *error = text;
}

Ref* readValue(const pugi::xml_node& node, int depth, std::string* error) {
    // The root value has depth 0, so a value at depth 64 is still read and one at 65 is refused.
    // The limit bounds the recursion, and with it the stack a deeply nested input can use.
    if (depth > PropertyList::kMaxDepth) {
        setError(error, "property list nested too deeply");
        return nullptr;
    }
    const char* name = node.name();
    if (std::strcmp(name, "dict") == 0) {
        Dictionary* dict = Dictionary::create();
        // Each pass takes one key together with its value. Nodes that are not elements are
        // skipped, both before the key and between key and value.
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            if (std::strcmp(child.name(), "key") != 0) {
                setError(error, "dict entry without a key");
                return nullptr;
            }
            std::string key = child.child_value();
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element)
                valueNode = valueNode.next_sibling();
            // The next element has to be the value. In <key>a</key><key>b</key> the second key
            // would otherwise be read as the value of "a".
            if (!valueNode || std::strcmp(valueNode.name(), "key") == 0) {
                setError(error, "dict key \"" + key + "\" without a value");
                return nullptr;
            }
            Ref* value = readValue(valueNode, depth + 1, error);
            if (!value)
                return nullptr;
            dict->setObject(value, key);
            // Moves on to the value, so that the loop's own step goes past it. Without this the
            // value would be looked at next as if it were a key.
            child = valueNode;
        }
        return dict;
    }
    if (std::strcmp(name, "array") == 0) {
        Array* array = Array::create();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element)
                continue;
            Ref* value = readValue(child, depth + 1, error);
            if (!value)
                return nullptr;
            array->addObject(value);
        }
        return array;
    }
    // The text is kept without checking or converting it: an integer written 007 stays "007", and
    // data stays in its encoded form. An element without text gives an empty string.
    if (std::strcmp(name, "string") == 0 || std::strcmp(name, "integer") == 0 ||
        std::strcmp(name, "real") == 0 || std::strcmp(name, "date") == 0 || std::strcmp(name, "data") == 0) {
        return String::create(node.child_value());
    }
    // These elements have no text of their own, so the element's name becomes the value, which is
    // the form boolValue() looks for.
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0)
        return String::create(name);
    setError(error, std::string("unknown property list element <") + name + ">");
    return nullptr;
}

}  // namespace

Ref* PropertyList::parse(const std::string& xml, std::string* error) {
    pugi::xml_document document;
    pugi::xml_parse_result result = document.load_buffer(xml.data(), xml.size());
    if (!result) {
        setError(error, std::string("malformed property list: ") + result.description());
        return nullptr;
    }
    pugi::xml_node root = document.child("plist");
    if (!root) {
        setError(error, "no <plist> element");
        return nullptr;
    }
    // Only the first element under <plist> is read; elements after it are ignored.
    pugi::xml_node value = root.first_child();
    while (value && value.type() != pugi::node_element)
        value = value.next_sibling();
    if (!value) {
        setError(error, "empty property list");
        return nullptr;
    }
    return readValue(value, 0, error);
}

Dictionary* PropertyList::dictionaryWithContents(const std::string& xml, std::string* error) {
    Ref* root = parse(xml, error);
    auto* dict = dynamic_cast<Dictionary*>(root);
    // A null root already has its reason from parse(), which must not be overwritten here.
    if (root && !dict)
        setError(error, "property list root is not a dict");
    return dict;
}

Dictionary* PropertyList::dictionaryWithContentsOfFile(const std::string& path, std::string* error) {
    std::string xml;
    if (!readFile(path, xml, error))
        return nullptr;
    return dictionaryWithContents(xml, error);
}

// Null, dictionaries and arrays count as false. The words are compared with their exact case, and
// other text is judged by its number, so "0.5" is true and "0" is false.
bool PropertyList::boolValue(const Ref* value) {
    const auto* text = dynamic_cast<const String*>(value);
    if (!text)
        return false;
    const std::string& s = text->getString();
    return s == "true" || s == "yes" || s == "YES" || text->doubleValue() != 0;
}

}  // namespace engine
