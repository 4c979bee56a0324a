// Seeds of fuzz_native_dialog: native dialog requests as the game's bridge sends them to the Java side
// (recorded from the bridge itself), texts with the separator among them.
#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"
#include "javaside/RecordingJavaHelper.h"
#include "platform/ThirdPartyManager.h"

std::vector<std::string> seeds::nativeDialog(const std::string&) {
    javaside::RecordingJavaHelper java;
    ThirdPartyManager* bridge = ThirdPartyManager::getInstance();
    bridge->showNaviteDialog("Network", "The connection was lost.", "Retry", "", "", "NETWORK_RETRY");
    bridge->showNaviteDialog("\xe6\x8f\x90\xe7\xa4\xba", "a|b from the server", "OK", "Cancel", "Later",
                             "ASK");
    bridge->showNaviteDialog("", "", "", "", "", "");
    std::vector<std::string> out;
    for (const javaside::RecordingJavaHelper::Call& call : java.callsOf("thirdpartOpt"))
        out.push_back(call.text);
    return out;
}
