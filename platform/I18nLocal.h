#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace mox {

// The localisation table: every text the player sees, by key, loaded from the strings file of the
// current language. Lines read "key"="value"; (see parseStrings); a value's backslash-n pairs become
// line breaks at look-up.
class I18nLocal {
public:
    using Table = std::unordered_map<std::string, std::string>;

    static I18nLocal* instance();  // created and initialised on first use
    static void Destory();         // forgets the language and the table; the next look-up reloads

    void initialize();  // reads "_Language", then loads the table
    // Reloads the table from the strings file; when it cannot be read the table stays as it was.
    void loadLocalString(int language);
    // The text of the key, or empty text; retries the load first while nothing is loaded.
    std::string getLocalStringByKey(std::string_view key);
    void setLocalStringByKey(const std::string& key, const std::string& value);

    static int getCurLanguage();
    // Stores a language number 1 to 4 under "_Language"; it takes effect at the next initialisation.
    static void setCurLanguage(int language);

    // Fills the table from a strings file's bytes (cuts by position, a repeated key replaces).
    static void parseStrings(std::string_view data, Table& table);

    bool isLoaded() const { return loaded_; }

private:
    I18nLocal() = default;

    bool loaded_ = false;
};

}  // namespace mox

// The localised text of the key, or the fallback when the key has no text (missing or empty).
std::string getLocalizedString(const char* key, const char* fallback);
std::string getLocalizedString123(const std::string& key, const std::string& fallback);
