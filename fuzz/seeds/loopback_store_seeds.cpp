// Seeds of fuzz_loopback_store: the loopback store's file with purchases it owes, as the store writes
// it, and with entries it must pass over.
#include <json/json.h>

#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"
#include "javaside/LoopbackStore.h"

std::vector<std::string> seeds::loopbackStore(const std::string&) {
    Json::Value owed(Json::arrayValue);
    for (const char* product : {"farm.gems.100", "farm.gems.offer"}) {
        javaside::LoopbackStore::Purchase purchase = javaside::LoopbackStore::makePurchase(product);
        Json::Value entry(Json::objectValue);
        entry["productId"] = purchase.productId;
        entry["purchaseData"] = purchase.purchaseData;
        entry["signature"] = purchase.signature;
        owed.append(entry);
    }
    owed.append(owed[0]);  // owed twice: handed over once
    owed.append(Json::Value("not an entry"));
    Json::Value noOrder(Json::objectValue);
    noOrder["purchaseData"] = "{}";
    owed.append(noOrder);
    Json::Value root(Json::objectValue);
    root["owed"] = owed;
    return {Json::writeString(Json::StreamWriterBuilder(), root), R"({"owed":[]})", R"({"owed":{}})", "[]"};
}
