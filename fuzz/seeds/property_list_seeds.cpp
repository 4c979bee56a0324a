// Seeds of fuzz_property_list: a server list as the content server publishes it and sprite-frame
// atlases of every format the frame cache reads (0 to 3), over the fuzzer's 256 x 128 sheet, and the
// sample art's atlases.
#include <string>
#include <utility>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"

namespace {

// Assembles property lists from text: this fixed server list, then one atlas for each format
// number, then the .plist files found in the served folder. frame wraps one sprite's members under
// its name, and atlas wraps the joined frames and adds the metadata. The second server entry is
// sparse on purpose of contrast: it has no name and no addresses, while the first has them all.
const char* const kServerList = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>cdnurl</key><string>http://127.0.0.1:8901/</string>
  <key>timeout</key><integer>15</integer>
  <key>helpAndSupportUrl</key><string>http://web/help.html</string>
  <key>privacyPolicyUrl</key><string>http://web/privacy.html</string>
  <key>lastNewUrl</key><string>http://web/</string>
  <key>term_of_serviceUrl</key><string>http://web/terms.html</string>
  <key>gameserver</key>
  <array>
    <dict>
      <key>id</key><string>1</string><key>name</key><string>Farm 1</string>
      <key>status</key><integer>1</integer><key>url</key><string>http://127.0.0.1:8902/version</string>
      <key>chaturl</key><string>http://127.0.0.1:8903/chat</string>
      <key>webviewurl</key><string>http://web/</string><key>open</key><true/>
    </dict>
    <dict><key>id</key><string>2</string><key>status</key><integer>0</integer><key>closed</key><false/></dict>
  </array>
</dict>
</plist>
)";

// The frames text may be several frame results joined together, as the format 2 atlas does. The
// size written here is fixed at 256 x 128, so each frame's rectangle has to fit in that.
std::string atlas(int format, const std::string& frames) {
    return "<plist><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>sheet.png</string>"
           "<key>realTextureFileName</key><string>sheet.png</string>"
           "<key>size</key><string>{256,128}</string></dict></dict></plist>";
}

// Name and members go in as they are, with no XML escaping, so both must already be valid plist
// text.
std::string frame(const std::string& name, const std::string& members) {
    return "<key>" + name + "</key><dict>" + members + "</dict>";
}

}  // namespace

std::vector<std::string> seeds::propertyList(const std::string& served) {
    // The keys have to change with the format number. Format 0 gives each number its own real, 1
    // and 2 use brace strings, 2 adds the rotated flag, and 3 has names of its own such as
    // textureRect and textureRotated. The rectangle of d.png starts at y 64 and is 64 high, so it
    // ends exactly on the sheet's lower edge at 128.
    std::vector<std::string> out = {
        kServerList,
        atlas(0, frame("a.png",
                       "<key>x</key><real>0</real><key>y</key><real>0</real>"
                       "<key>width</key><real>32</real><key>height</key><real>16</real>"
                       "<key>offsetX</key><real>1</real><key>offsetY</key><real>-1</real>"
                       "<key>originalWidth</key><real>34</real><key>originalHeight</key><real>18</real>")),
        atlas(1, frame("b.png",
                       "<key>frame</key><string>{{32,0},{16,16}}</string>"
                       "<key>offset</key><string>{0,0}</string>"
                       "<key>sourceSize</key><string>{16,16}</string>")),
        atlas(2, frame("c.png",
                       "<key>frame</key><string>{{48,0},{20,10}}</string>"
                       "<key>offset</key><string>{2,-2}</string><key>rotated</key><true/>"
                       "<key>sourceSize</key><string>{24,12}</string>") +
                     frame("d.png",
                           "<key>frame</key><string>{{0,64},{64,64}}</string>"
                           "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                           "<key>sourceSize</key><string>{64,64}</string>")),
        atlas(3, frame("e.png",
                       "<key>textureRect</key><string>{{100,20},{30,40}}</string>"
                       "<key>spriteOffset</key><string>{0,0}</string>"
                       "<key>spriteSourceSize</key><string>{30,40}</string>"
                       "<key>textureRotated</key><true/><key>aliases</key><array/>")),
    };
    // Appended last, so the built-in seeds keep numbers 0 to 4 whatever the folder holds.
    for (std::string& file : servedFiles(served, {".plist"}))
        out.push_back(std::move(file));
    return out;
}
