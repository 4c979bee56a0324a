// Seeds of fuzz_java_callbacks: the calls the loopback store and the Java side make, one call a seed
// and all in a row (a call byte, a number byte, then texts ending in NUL).
#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"
#include "javaside/LoopbackStore.h"

namespace {

std::string call(int which, int number, const std::vector<std::string>& texts) {
    std::string bytes{static_cast<char>(which), static_cast<char>(number)};
    for (const std::string& text : texts)
        bytes += text + '\0';
    return bytes;
}

}  // namespace

std::vector<std::string> seeds::javaCallbacks(const std::string&) {
    const javaside::LoopbackStore::Purchase paid = javaside::LoopbackStore::makePurchase("farm.gems.100");
    std::vector<std::string> out = {
        call(0, 0, {"farm.gems.100:US$0.99;farm.gems.550:US$4.99;farm.gems.offer:US$0.99"}),
        call(1, 5, {"1700000000"}),
        call(2, 1, {paid.productId, paid.purchaseData, paid.signature}),
        call(2, 2, {"farm.gems.550", "", ""}),
        call(2, 3, {"farm.gems.550", "", ""}),
        call(3, 0, {"GET_PRICE_SUCC"}),
        call(4, 1, {"NOTIFIC_WAITING"}),
        call(5, 0, {}),
    };
    std::string all;
    for (const std::string& seed : out)
        all += seed;
    out.push_back(all);
    return out;
}
