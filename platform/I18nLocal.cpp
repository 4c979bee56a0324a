/*
 * Serves the game's texts from one program-wide table of keys and values. The first use creates
 * the single object, which reads the stored language number and loads the strings file that the
 * global state names. A look-up hands out a copy with its backslash-n pairs turned into line
 * breaks, while the table keeps the raw text. The free functions at the end put the caller's
 * fallback in place of a missing or empty text.
 */
#include "platform/I18nLocal.h"

#include <cstdint>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "platform/GameStateSeam.h"

namespace mox {

namespace {

constexpr const char* kLanguageKey = "_Language";
constexpr int kDefaultLanguage = 3;
constexpr int kFirstLanguage = 1;
constexpr int kLastLanguage = 4;

// Shared by the whole program; empty until the first load.
I18nLocal::Table& table() {
    static I18nLocal::Table shared;
    return shared;
}

I18nLocal* s_instance = nullptr;
int s_curLanguage = 0;

// Turns the two bytes backslash and n into one line break; any other backslash stays, including
// one that ends the text.
std::string withLineBreaks(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

}  // namespace

I18nLocal* I18nLocal::instance() {
    if (!s_instance) {
        s_instance = new I18nLocal();
        s_instance->initialize();
    }
    return s_instance;
}

// Pointers obtained from instance() are invalid after this, and the language number reads 0 until
// the next initialisation.
void I18nLocal::Destory() {
    s_curLanguage = 0;
    delete s_instance;
    s_instance = nullptr;
    table().clear();
}

void I18nLocal::initialize() {
    loaded_ = false;
    int language = engine::UserDefault::getInstance()->getIntegerForKey(kLanguageKey, 0);
    // 0 means no language has been stored, since setCurLanguage accepts 1 to 4.
    s_curLanguage = language == 0 ? kDefaultLanguage : language;
    loadLocalString(s_curLanguage);
}

void I18nLocal::loadLocalString(int /*language: the global language index picks the file*/) {
    std::vector<std::uint8_t> bytes;
    if (!engine::FileUtils::getInstance()->getFileData(GameStateSeam::get()->getI18File(), bytes))
        return;
    // Cleared after the read has succeeded, so a failed read loses nothing; keys absent from the
    // new file and values set by hand do not survive a reload.
    table().clear();
    parseStrings(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), table());
    loaded_ = true;
}

std::string I18nLocal::getLocalStringByKey(std::string_view key) {
    if (!loaded_)
        initialize();
    auto found = table().find(std::string(key));
    if (found == table().end())
        return {};
    return withLineBreaks(found->second);
}

// Ignored while nothing is loaded: the load that follows would clear the value anyway.
void I18nLocal::setLocalStringByKey(const std::string& key, const std::string& value) {
    if (loaded_)
        table()[key] = value;
}

int I18nLocal::getCurLanguage() {
    return s_curLanguage;
}

void I18nLocal::setCurLanguage(int language) {
    if (language < kFirstLanguage || language > kLastLanguage || language == s_curLanguage)
        return;
    // s_curLanguage is left alone, so getCurLanguage still gives the number read by the last
    // initialisation.
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setIntegerForKey(kLanguageKey, language);
    defaults->flush();
}

void I18nLocal::parseStrings(std::string_view data, Table& table) {
    std::size_t start = 0;
    while (start < data.size()) {
        std::size_t end = data.find('\n', start);
        std::string_view line = data.substr(start, end == std::string_view::npos ? end : end - start);
        start = end == std::string_view::npos ? data.size() : end + 1;
        // With a carriage return left on, the cut by position below would keep the closing quote
        // in the value.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The first "=" divides the line, so a value may contain one but a key may not.
        std::size_t cut = line.find('=');
        if (cut == std::string_view::npos)
            continue;
        std::string_view keyPart = line.substr(0, cut);
        std::string_view valuePart = line.substr(cut + 1);
        // "key" needs its two quotes; "value"; needs its quotes and the ";".
        if (keyPart.size() < 2 || valuePart.size() < 3)
            continue;
        // For "a"="b"; the key part has 3 bytes and gives a, the value part has 4 and gives b. An
        // empty value of 3 bytes is stored as empty text.
        table[std::string(keyPart.substr(1, keyPart.size() - 2))] =
            std::string(valuePart.substr(1, valuePart.size() - 3));
    }
}

}  // namespace mox

std::string getLocalizedString(const char* key, const char* fallback) {
    std::string text = key ? mox::I18nLocal::instance()->getLocalStringByKey(key) : std::string();
    if (text.empty())
        return fallback ? fallback : "";
    return text;
}

std::string getLocalizedString123(const std::string& key, const std::string& fallback) {
    return getLocalizedString(key.c_str(), fallback.c_str());
}
