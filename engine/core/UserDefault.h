#pragma once

#include <map>
#include <string>

namespace engine {

// Small typed settings kept across runs. Values live in memory; flush() writes them to
// "UserDefault.xml" in the writable folder (also done when the instance is destroyed with unsaved
// changes). A missing or unreadable file starts empty.
class UserDefault {
public:
    static UserDefault* getInstance();
    // Writes unsaved changes and drops the instance; the next getInstance() reads the file again.
    static void destroyInstance();
    static std::string getFilePath();
    // The entries of a settings file's text (key -> value); false, and none, when it is not one.
    static bool readEntries(const std::string& xml, std::map<std::string, std::string>& values);
    // The text of a settings file holding the entries.
    static std::string entriesText(const std::map<std::string, std::string>& values);

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = {}) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void deleteValueForKey(const std::string& key);

    // Writes every value to the file (through a temporary file, so a failed write keeps the old one).
    // Returns false when the file cannot be written.
    bool flush();

private:
    UserDefault();
    void load();
    void set(const std::string& key, std::string value);
    const std::string* find(const std::string& key) const;

    std::map<std::string, std::string> values_;
    bool dirty_ = false;
};

}  // namespace engine
