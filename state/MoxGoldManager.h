#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "platform/SingletonSeam.h"

namespace engine {
class Array;
}

// Store purchases of the premium currency: starts the store through the Java side, fetches the
// store's prices of every pack of the IngotConfig table, starts purchases, takes the store's results
// and reports a paid purchase to the server (command 2002), and takes the Java side's free-currency
// rewards. Lives until the process ends (a game restart keeps it).
//
// Each paid purchase keeps a pending record of its own in the save folder, named from a digest of
// its order id and enciphered like the account record. It is written before the report leaves and
// removed only when the server answers that report (the reply dispatch pairs each 2002 reply with its
// report); every game entry reports each record again, so neither a crash nor a lost reply loses a
// paid purchase. The single record file of older versions ("mydata.bin") is taken over at entry.
class MoxGoldManager : public engine::Ref, public SingletonSeam<MoxGoldManager> {
public:
    // A paid purchase the server has not confirmed.
    struct PendingPurchase {
        std::string productId;
        std::string token;  // the server time of the purchase, "%lf"
        std::string purchaseData;
        std::string dataSign;
        bool operator==(const PendingPurchase&) const = default;
    };

    MoxGoldManager();
    ~MoxGoldManager() override;

    // Starts store billing with the store key setting, then asks for the prices.
    void initialize();
    // Every row of the IngotConfig table, in the table's order.
    engine::Array* getValidIngots();
    // Asks the store for the prices of the packs' product ids.
    void loadProductInfo();
    void buyGold(const std::string& productId);

    // Writes the pending record of a paid purchase (replacing one of the same order id).
    void saveBuyIngotInfo(const std::string& productId, const std::string& token,
                          const std::string& purchaseData, const std::string& dataSign);
    // Removes the pending record of the purchase with this purchase data: the server answered its
    // report, or it can never be sent.
    void clearBuyIngotInfo(const std::string& purchaseData);
    // Reports every pending record again (at every game entry); damaged records are dropped.
    static void checkNeedComitBuyIngot();

    // The observers of the native callbacks' notifications.
    void getProductPriceSucc(engine::Ref* prices);
    void buyGoldSucc(engine::Ref* result);
    void getFreeGoldSucc(engine::Ref* reward);
    // A non-empty price list has arrived.
    bool hasPrices() const { return pricesReceived_; }

    // The record of a purchase: its file name in the save folder, its bytes, and back.
    static std::string recordName(const std::string& purchaseData);
    static std::string encodeRecord(const PendingPurchase& purchase);
    // Nothing for bytes that are not a record (the product id may be empty).
    static std::optional<PendingPurchase> decodeRecord(const unsigned char* data, std::size_t length);
    // The "id:price" pieces of a price list joined by ";"; a piece without exactly one ":" is skipped.
    static std::vector<std::pair<std::string, std::string>> parsePriceList(const std::string& text);
    // The names of the pending records in the save folder.
    static std::vector<std::string> pendingRecordNames();

private:
    // The old single record, reported like the others from now on; damaged or empty, it is emptied.
    void adoptOldRecord();

    bool pricesReceived_ = false;
};
