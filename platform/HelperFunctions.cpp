/*
 * Collects the small services the game shares: digests, time and number texts, URL encoding, pixel
 * lookup, splitting, the wall clock and local save files. The file helpers work on names relative
 * to the save folder, which they ask of GameStateSeam on each call, so they follow whatever
 * implementation is installed. Saving makes the missing subfolders first and then replaces the
 * file in one step. Most failures are reported as an empty or null result or as false.
 */
#include "platform/HelperFunctions.h"

#include <md5.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/base/String.h"
#include "engine/core/FileUtils.h"
#include "engine/core/ReadFile.h"
#include "engine/render/TextureCache.h"
#include "platform/GameSettings.h"
#include "platform/GameStateSeam.h"
#include "platform/ThirdPartyManager.h"

namespace {

// Placeholder MAC address that recent devices hand to every app: not a device identity.
constexpr std::string_view kAnonymousMacAddress = "02:00:00:00:00:00";
constexpr mode_t kSaveDirMode = 0751;  // rwxr-x--x
constexpr std::size_t kTimeTextLimit = 255;

std::string savePathFor(const std::string& name) {
    return GameStateSeam::get()->getSavePath() + "/" + name;
}

std::tm localTime(std::time_t seconds) {
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return parts;
}

// The text lives in the engine string created here. Callers must not free the pointer, and should
// copy the text if they want to keep it.
const char* autoreleasedText(std::string text) {
    return engine::String::create(std::move(text))->getCString();
}

}  // namespace

// Empty text gives an empty result, while the overload below, given a valid pointer and length 0,
// returns the real digest of no bytes.
std::string stringFromMD5(std::string_view text) {
    if (text.empty())
        return {};
    return stringFromMD5(text.data(), text.size());
}

std::string stringFromMD5(const void* data, std::size_t length) {
    if (!data)
        return {};
    char hex[MD5_DIGEST_STRING_LENGTH];
    MD5Data(static_cast<const std::uint8_t*>(data), length, hex);
    return hex;
}

std::string file_md5(const std::string& path) {
    // Through the checked reader: a pipe, device or folder at a cached name, or a file larger than
    // any the game downloads, has no digest (it counts as missing) and is never waited on.
    MD5_CTX context;
    MD5Init(&context);
    const bool read = engine::readFileInBlocks(
        path,
        [&context](const std::uint8_t* bytes, std::size_t count) { MD5Update(&context, bytes, count); });
    char hex[MD5_DIGEST_STRING_LENGTH];
    // The digest is finished even after a failed read, but then covers only the blocks that
    // arrived, so it is dropped below.
    MD5End(&context, hex);
    return read ? std::string(hex) : std::string();
}

std::string macaddress() {
    return ThirdPartyManager::getInstance()->getMacAddress();
}

std::string uniqueDeviceIdentifier() {
    std::string mac = macaddress();
    // Every device reporting the placeholder would share one identifier, so none is given.
    // Otherwise the bundle name is hashed in too, which makes the result differ from one bundle to
    // another.
    if (mac == kAnonymousMacAddress)
        return {};
    return stringFromMD5(mac + GameSettings::current().bundle);
}

// Changes ASCII letters only and ignores the locale; the bytes of multi-byte UTF-8 characters pass
// through untouched.
void stringToUpper(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
}

bool isasciiString(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) & 0x80)
            return false;
    }
    return true;
}

// Negative times count as 0. For 3725 seconds the parts are 1, 62 % 60 = 2 and 5, giving
// "01:02:05"; 125 seconds give "02:05", or "00:02:05" with forceHours. Hours are not wrapped at
// 24.
std::string stringFromTimeR(long seconds, bool forceHours) {
    if (seconds < 0)
        seconds = 0;
    long hours = seconds / 3600;
    int minutes = static_cast<int>(seconds / 60 % 60);
    int secs = static_cast<int>(seconds % 60);
    char text[48];
    if (hours > 0 || forceHours) {
        std::snprintf(text, sizeof text, "%02li:%02i:%02i", hours, minutes, secs);
    } else {
        std::snprintf(text, sizeof text, "%02i:%02i", minutes, secs);
    }
    return text;
}

std::string stringFromTime(const char* format, std::time_t seconds) {
    if (!format)
        return {};
    std::tm parts = localTime(seconds);
    char text[kTimeTextLimit + 1];
    // strftime returns 0 when the text does not fit and leaves the buffer contents unspecified, so
    // the string is built from the length and comes out empty in that case.
    std::size_t length = std::strftime(text, sizeof text, format, &parts);
    return std::string(text, length);
}

std::string stringFromTime(std::time_t seconds) {
    return stringFromTime("%Y-%m-%d", seconds);
}
int getYearForTime(std::time_t seconds) {
    return localTime(seconds).tm_year + 1900;
}
int getMonthForTime(std::time_t seconds) {
    // tm_mon counts from 0, so January is 0 and December 11, whereas the day of the month starts
    // at 1.
    return localTime(seconds).tm_mon;
}
int getDayForTime(std::time_t seconds) {
    return localTime(seconds).tm_mday;
}
int getHourForTime(std::time_t seconds) {
    return localTime(seconds).tm_hour;
}
int getMinForTime(std::time_t seconds) {
    return localTime(seconds).tm_min;
}
// Sunday is 0 and Saturday 6.
int getDayOfWeekForTime(std::time_t seconds) {
    return localTime(seconds).tm_wday;
}

std::string urlencode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Three characters per byte is the worst case, so the string never has to grow.
    out.reserve(text.size() * 3);
    for (char c : text) {
        // The unsigned value matters for bytes from 0x80 up: a negative char would give a negative
        // index into kHex. For example "a b/c" becomes "a+b%2Fc", as '/' is 0x2F.
        auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_') {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

PixelColor getTouchAreaPixelRGBA(float x, float y, int width, int height, const std::uint8_t* pixels,
                                 bool hasAlpha) {
    // Rounds to the nearest pixel, halves away from zero, so at width 10 an x of 9.4 reads column
    // 9 while 9.5 becomes 10 and falls outside. Anything outside gives the default colour.
    long px = std::lround(x);
    long py = std::lround(y);
    if (!pixels || px < 0 || py < 0 || px >= width || py >= height)
        return {};
    std::size_t stride = hasAlpha ? 4 : 3;
    // Rows are taken to be packed without padding. At width 10, the RGBA pixel (3, 2) starts at
    // byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = pixels + (static_cast<std::size_t>(py) * width + px) * stride;
    return {p[0], p[1], p[2], hasAlpha ? p[3] : std::uint8_t{0}};
}

PixelColor getTouchAreaPixelRGB(float x, float y, int width, int height, const std::uint8_t* pixels,
                                bool hasAlpha) {
    PixelColor color = getTouchAreaPixelRGBA(x, y, width, height, pixels, hasAlpha);
    color.a = 0;
    return color;
}

bool isAbsolutePath(std::string_view path) {
    return path.starts_with("/") || path.starts_with("assets/");
}

float getExpValue(float value) {
    return std::exp(value);
}

std::unique_ptr<unsigned char[]> velquorn_ReadFile(const std::string& name, std::size_t& length) {
    length = 0;
    std::vector<std::uint8_t> bytes;
    if (!engine::readFile(savePathFor(name), bytes))
        return nullptr;
    // The extra byte is zero, since make_unique clears the array, so text can be read as a C
    // string; length leaves it out. An empty file still gives a buffer, which tells it apart from
    // a failed read.
    auto buffer = std::make_unique<unsigned char[]>(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    length = bytes.size();
    return buffer;
}

// Makes each folder in front of the last slash, one level at a time: "a/b/c.bin" makes "a" and
// then "a/b". The save folder itself is not created and has to exist. Doubled slashes are skipped.
bool createDirForFile(const std::string& name) {
    std::string path = GameStateSeam::get()->getSavePath();
    std::size_t end = name.rfind('/');
    if (end == std::string::npos)
        return true;
    std::size_t start = 0;
    while (start <= end) {
        std::size_t cut = name.find('/', start);
        std::string part = name.substr(start, cut - start);
        start = cut + 1;
        if (part.empty())
            continue;
        path += "/" + part;
        // A folder left from an earlier save reports EEXIST, which is no failure.
        if (::mkdir(path.c_str(), kSaveDirMode) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

bool velqourn_SaveFile(const std::string& name, const void* data, std::size_t length) {
    if (!createDirForFile(name))
        return false;
    // Written beside the file and renamed over it, so a failed write never leaves half a record.
    std::string path = savePathFor(name);
    std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        // With length 0 the data is not touched and may be null; the result is an empty file.
        if (length > 0)
            out.write(static_cast<const char*>(data), static_cast<std::streamsize>(length));
        if (!out.flush()) {
            std::remove(partial.c_str());
            return false;
        }
    }
    // The stream has gone out of scope and is closed by now. Both names lie in the same folder, so
    // the rename replaces the old file without copying.
    if (std::rename(partial.c_str(), path.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

bool copyDataFromApkToSdCard(const char* name, const std::string& destination) {
    if (!name)
        return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::uint8_t> bytes;
    if (!files->getFileData(files->getResourceRoot() + "/" + name, bytes) || bytes.empty())
        return false;
    if (!createDirForFile(name))
        return false;
    return files->writeFile(destination + "/" + name, bytes.data(), bytes.size());
}

namespace {
// A static inside a function is made on first use, so a source can be installed even during the
// start-up of other globals.
std::function<double()>& wallClockSource() {
    static std::function<double()> source;
    return source;
}
}  // namespace

void setWallClockSource(std::function<double()> source) {
    wallClockSource() = std::move(source);
}

// The result is in seconds with a fraction, despite the name: 1500000 microseconds give 1.5. An
// installed source is returned as it is and must use the same unit; installing an empty function
// brings the system clock back.
double millisecondNow() {
    if (const auto& source = wallClockSource())
        return source();
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) / 1e6;
}

engine::Texture2D* zelkGetTexture(const std::string& name) {
    return engine::TextureCache::getInstance().addImage(
        engine::FileUtils::getInstance()->fullPathForFilename(name));
}

const char* converIntToString(int value) {
    return autoreleasedText(std::to_string(value));
}

const char* converFloatToString(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return autoreleasedText(text);
}

const char* converDoubleToString(double value) {
    // The largest double prints 309 digits before the point, so 400 characters hold it with sign,
    // point and six decimals.
    char text[400];
    std::snprintf(text, sizeof text, "%lf", value);
    return autoreleasedText(text);
}

// Keeps empty pieces and returns at least one: "a,,b" gives "a", "" and "b", a trailing separator
// adds an empty last piece, and empty text gives a single empty piece.
std::vector<std::string> velquorn_split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    // An empty separator would be found at start every time without moving on, and the loop below
    // would never end.
    if (separator.empty()) {
        pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    while (true) {
        std::size_t cut = text.find(separator, start);
        if (cut == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, cut - start));
        start = cut + separator.size();
    }
}
