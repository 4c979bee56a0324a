// Seeds of fuzz_native_dialog: native dialog requests as the game's bridge sends them to the Java side
// (recorded from the bridge itself), texts with the separator among them.
//   native_dialog_seeds OUTDIR
#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"
#include "javaside/RecordingJavaHelper.h"
#include "platform/ThirdPartyManager.h"

int main(int argc, char** argv) {
    const seeds::Arguments args = seeds::arguments(argc, argv, false);
    javaside::RecordingJavaHelper java;
    ThirdPartyManager* bridge = ThirdPartyManager::getInstance();
    bridge->showNaviteDialog("Network", "The connection was lost.", "Retry", "", "", "NETWORK_RETRY");
    bridge->showNaviteDialog("\xe6\x8f\x90\xe7\xa4\xba", "a|b from the server", "OK", "Cancel", "Later",
                             "ASK");
    bridge->showNaviteDialog("", "", "", "", "", "");
    std::vector<std::string> seeds;
    for (const javaside::RecordingJavaHelper::Call& call : java.callsOf("thirdpartOpt"))
        seeds.push_back(call.text);
    return seeds::write(args.out, seeds);
}
