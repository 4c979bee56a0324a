// Strings files are downloaded content: any bytes must parse without a fault, and, read as the game
// reads the current language's file, every text must format as the game formats localised texts (a
// text is never a format of its own: its conversions must match the arguments, or the built-in text
// stands in) and lay out in a label as the windows show it (any bytes, not only UTF-8).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/LabelTTF.h"
#include "fuzz/FuzzSupport.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "state/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    static const std::string file = [files] {
        files->setResourceRoot(fuzz::scratchFolder());
        const std::string path = fuzz::scratchFolder() + GameData::getI18File();
        files->createDirectory(path.substr(0, path.rfind('/')));
        return path;
    }();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    mox::I18nLocal::Table table;
    mox::I18nLocal::parseStrings(bytes, table);
    if (!files->writeFile(file, bytes.data(), bytes.size()))
        __builtin_trap();
    mox::I18nLocal::instance()->loadLocalString(mox::I18nLocal::getCurLanguage());

    constexpr std::size_t kLaidOut = 3;  // labels per input: layout is what costs
    std::size_t laidOut = 0;
    for (const auto& [key, text] : table) {
        if (laidOut++ < kLaidOut) {
            engine::RefPtr<engine::LabelTTF> label(
                engine::LabelTTF::create(getLocalizedString(key.c_str(), ""), "", 20, engine::Size(180, 0),
                                         engine::TextHAlignment::Center));
            if (label)
                (void)label->getContentSize();
        }
        (void)getLocalizedString(key.c_str(), "fallback");
        (void)getLocalizedFormat(key.c_str(), "%d coins", {42});
        (void)getLocalizedFormat(key.c_str(), "%s needs %d", {"Ann", -7});
        (void)formatLocalized(text, "%.1f%%", {12.5});
        (void)formatLocalized(text, "%s", {key});
        if (localizedFormatMatches(text, {}) && !text.empty() &&
            formatLocalized(text, "fallback", {}).empty())
            __builtin_trap();  // a text with no conversion stands as it is
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
