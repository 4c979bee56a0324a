/*
 * Keeps settings as strings in one map, and the typed getters and setters convert on the way out
 * and in. The constructor fills the map from the file through readEntries(). Setters change only
 * memory and raise dirty_; flush() turns the map into XML through entriesText() and lowers the
 * flag once the file is in place. Getters fall back to the caller's default when a key is absent
 * or its text doesn't convert.
 */
#include "engine/core/UserDefault.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"

namespace engine {

namespace {

constexpr const char* kFileName = "UserDefault.xml";
constexpr const char* kRootName = "userDefaultRoot";
constexpr const char* kEntryName = "entry";
constexpr const char* kKeyAttribute = "key";

// Created on first use and owned here. No lock guards it, so getInstance() and destroyInstance()
// must not overlap on different threads, and pointers handed out earlier die with
// destroyInstance().
UserDefault* instance = nullptr;

// Formats with the given number of significant digits, not decimals. The longest result at 17
// digits is about 24 characters, so the buffer has ample room.
std::string formatDouble(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

}  // namespace

UserDefault::UserDefault() {
    load();
}

UserDefault* UserDefault::getInstance() {
    if (!instance)
        instance = new UserDefault();
    return instance;
}

void UserDefault::destroyInstance() {
    // Saving has to come before the delete, because destroying the object writes nothing by
    // itself.
    if (instance && instance->dirty_)
        instance->flush();
    delete instance;
    instance = nullptr;
}

std::string UserDefault::getFilePath() {
    return FileUtils::getInstance()->getWritablePath() + kFileName;
}

void UserDefault::load() {
    const std::string path = getFilePath();
    if (!FileUtils::getInstance()->isFileExist(path))
        return;
    std::string xml;
    if (!readFile(path, xml) || !readEntries(xml, values_)) {
        log("UserDefault: unreadable %s, starting empty", path.c_str());
        values_.clear();
    }
}

bool UserDefault::readEntries(const std::string& xml, std::map<std::string, std::string>& values) {
    values.clear();
    pugi::xml_document document;
    // Clearing parse_eol stops pugixml from turning "\r\n" into "\n", so line breaks inside stored
    // strings come back as they were.
    const pugi::xml_parse_result result =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default & ~pugi::parse_eol);
    const pugi::xml_node root = document.child(kRootName);
    if (!result || !root)
        return false;
    for (const pugi::xml_node entry : root.children(kEntryName)) {
        const pugi::xml_attribute key = entry.attribute(kKeyAttribute);
        // An entry without a key attribute is skipped; when a key occurs twice, the later entry
        // wins.
        if (key)
            values[key.value()] = entry.text().get();
    }
    return true;
}

std::string UserDefault::entriesText(const std::map<std::string, std::string>& values) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(kRootName);
    // The map iterates in key order, so equal settings give the same text whatever order they were
    // set in.
    for (const auto& [key, value] : values) {
        pugi::xml_node entry = root.append_child(kEntryName);
        entry.append_attribute(kKeyAttribute) = key.c_str();
        entry.text() = value.c_str();
    }
    std::ostringstream text;
    document.save(text, "  ");
    return text.str();
}

bool UserDefault::flush() {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = getFilePath();
    const std::string temporary = path + ".tmp";
    if (!files->writeFile(temporary, entriesText(values_)) || !files->renameFile(temporary, path)) {
        log("UserDefault: cannot write %s", path.c_str());
        files->removeFile(temporary);
        return false;
    }
    // Reached only after the rename; a failed write leaves the flag up, so a later flush() from
    // destroyInstance() tries again.
    dirty_ = false;
    return true;
}

// Null means absent, which differs from a stored empty string. The pointer leads into the map and
// is good until that key is erased.
const std::string* UserDefault::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void UserDefault::set(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    dirty_ = true;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (values_.erase(key) != 0)
        dirty_ = true;
}

// Only the exact words setBoolForKey() writes are recognised: "1" or "TRUE" gives the default.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    const std::string* value = find(key);
    if (!value)
        return defaultValue;
    if (*value == "true")
        return true;
    if (*value == "false")
        return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    const std::string* value = find(key);
    if (!value || value->empty())
        return defaultValue;
    // strtoll sets errno on overflow but doesn't reset it on success, so a stale ERANGE would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(value->c_str(), &end, 10);
    if (end == value->c_str() || errno == ERANGE)
        return defaultValue;
    // Values that fit long long but not int are clamped: "3000000000" gives INT_MAX, while a
    // 30-digit number hits ERANGE above and gives the default. Trailing text is ignored, so
    // "12abc" gives 12.
    if (parsed > INT_MAX)
        return INT_MAX;
    if (parsed < INT_MIN)
        return INT_MIN;
    return static_cast<int>(parsed);
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    const std::string* value = find(key);
    if (!value || value->empty())
        return defaultValue;
    char* end = nullptr;
    const double parsed = std::strtod(value->c_str(), &end);
    return end == value->c_str() ? defaultValue : parsed;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = find(key);
    return value ? *value : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    set(key, value ? "true" : "false");
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    set(key, std::to_string(value));
}
// Nine significant digits are enough to restore any finite float exactly: 0.1f is stored as
// "0.100000001" and reads back as the same float.
void UserDefault::setFloatForKey(const std::string& key, float value) {
    set(key, formatDouble(value, 9));
}
// A double needs 17 digits for the same exact round trip.
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    set(key, formatDouble(value, 17));
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    set(key, value);
}

}  // namespace engine
