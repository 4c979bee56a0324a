// Seeds of fuzz_purchase_record: pending purchase records as the store manager writes them to the
// save folder.
#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"
#include "state/MoxGoldManager.h"

std::vector<std::string> seeds::purchaseRecord(const std::string&) {
    return recordSeeds({
        MoxGoldManager::encodeRecord({"com.farm.gold100", "1700000123.250000",
                                      R"({"orderId":"GPA.1234-5678","productId":"com.farm.gold100"})",
                                      "c2lnbg=="}),
        MoxGoldManager::encodeRecord({"com.farm.gold500", "", "", ""}),
        MoxGoldManager::encodeRecord({"p", "1", "../../escape\"\\\n", "\xe5\x86\x9c"}),
    });
}
