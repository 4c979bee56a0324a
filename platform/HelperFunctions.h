#pragma once

// Free helpers shared by the whole game: digests and the device identifier, time and number texts,
// splitting, URL encoding, and whole-file reading and writing under the save folder. They keep no
// state of their own; the save folder is the global state's (GameData::getSavePath).

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Lower-case hexadecimal MD5 of the text's bytes; empty text for empty text.
std::string stringFromMD5(std::string_view text);
// The same for a byte range; empty text for a null pointer.
std::string stringFromMD5(const void* data, std::size_t length);
// Lower-case hexadecimal MD5 of a whole file; empty text when it cannot be read.
std::string file_md5(const std::string& path);

// The device's MAC address, from the Java side.
std::string macaddress();
// MD5 of the MAC address followed by the store package id; empty for the placeholder address
// "02:00:00:00:00:00" that recent devices report to every app.
std::string uniqueDeviceIdentifier();

void stringToUpper(std::string& text);  // a-z to A-Z in place, other bytes stay
bool isasciiString(std::string_view text);

// A remaining time as "mm:ss", or "hh:mm:ss" when there are hours or when forced. Negative times
// count as 0 (remaining times are never negative).
std::string stringFromTimeR(long seconds, bool forceHours = false);
// The local time of an epoch second formatted with strftime (at most 255 characters).
std::string stringFromTime(const char* format, std::time_t seconds);
std::string stringFromTime(std::time_t seconds);  // "%Y-%m-%d"
int getYearForTime(std::time_t seconds);          // full year, such as 2015
int getMonthForTime(std::time_t seconds);         // 0 to 11
int getDayForTime(std::time_t seconds);           // 1 to 31
int getHourForTime(std::time_t seconds);
int getMinForTime(std::time_t seconds);
int getDayOfWeekForTime(std::time_t seconds);  // 0 Sunday to 6

// Form encoding: letters, digits, "-", "." and "_" stay, a space becomes "+", every other byte "%XX".
std::string urlencode(std::string_view text);

struct PixelColor {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
// The pixel at (round(x), round(y)) of an image of width x height pixels stored row by row (4 bytes a
// pixel with alpha, else 3). A null image or a point outside it gives transparent black.
PixelColor getTouchAreaPixelRGBA(float x, float y, int width, int height, const std::uint8_t* pixels,
                                 bool hasAlpha);
// The same without alpha (alpha is always 0).
PixelColor getTouchAreaPixelRGB(float x, float y, int width, int height, const std::uint8_t* pixels,
                                bool hasAlpha);

bool isAbsolutePath(std::string_view path);  // starts with "/" or "assets/"
float getExpValue(float value);

// Reads save folder + "/" + name whole; null and length 0 when it cannot be read.
std::unique_ptr<unsigned char[]> velquorn_ReadFile(const std::string& name, std::size_t& length);
// Creates every directory of the name before its last "/" under the save folder (rwxr-x--x).
bool createDirForFile(const std::string& name);
// createDirForFile, then writes the bytes to save folder + "/" + name, replacing the file.
bool velqourn_SaveFile(const std::string& name, const void* data, std::size_t length);

// Copies the packaged file (under the engine's resource root, not the save folder) to
// destination + "/" + name; false for a null name, an empty or missing source or a failed write.
bool copyDataFromApkToSdCard(const char* name, const std::string& destination);

// The wall clock in seconds since the epoch, with microseconds (seconds despite the name).
double millisecondNow();
// Replaces the wall clock's source (tests step it with their virtual clock); empty restores it.
void setWallClockSource(std::function<double()> source);

namespace engine {
class Texture2D;
}
// The texture of an image file (looked up like every file), loaded once; null when it cannot be read.
engine::Texture2D* zelkGetTexture(const std::string& name);

// Decimal texts held by auto-released engine strings: valid until the end of the current frame.
const char* converIntToString(int value);
const char* converFloatToString(float value);
const char* converDoubleToString(double value);

// The pieces of text between occurrences of the separator (not empty), left to right. Empty pieces
// stay and the piece after the last separator is included: "" gives one empty piece.
std::vector<std::string> velquorn_split(std::string_view text, std::string_view separator);
