#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace javaside {

// The app store on the desktop (operations 0, 1 and 3 of the Java side's generic operation). It
// sells the sample farm's premium-currency packs at fixed prices and answers through the game's
// native callbacks, always on the main thread (in the next frame). A purchase succeeds (result 1,
// with purchase data holding a fresh order id and the store's signature of it), fails (2), is
// cancelled (3) or crashes: paid, then the game ends before the result. A paid purchase is owed in
// the store's own file until its result has been handed to the game, so one the game never got is
// delivered at the next billing initialisation, as a platform store redelivers unfinished purchases.
//
// The outcome of each purchase is scripted (tests, and headless runs through FARM_STORE_OUTCOMES,
// "success,fail,cancel,crash" in order); with nothing scripted a window asks with a message box, and
// a headless purchase succeeds.
class LoopbackStore {
public:
    enum class Outcome { Success, Fail, Cancel, Crash };
    // Result types of nativeCallBuyGold.
    static constexpr int kBought = 1;
    static constexpr int kFailed = 2;
    static constexpr int kCancelled = 3;

    // What the store hands the game for a paid purchase.
    struct Purchase {
        std::string productId;
        std::string
            purchaseData;       // {"orderId", "productId", "purchaseTime", "purchaseState", "purchaseToken"}
        std::string signature;  // base64 SHA256withRSA of the purchase data
    };

    LoopbackStore();

    // The store's own file (JSON), by default "loopback-store.json" in the engine's writable folder.
    void setFile(std::string path) { file_ = std::move(path); }
    std::string file() const;
    void scriptOutcomes(const std::vector<Outcome>& outcomes);
    // What a crash does after the purchase was paid: by default the process is killed (SIGKILL).
    void setCrashHandler(std::function<void()> handler) { crash_ = std::move(handler); }

    // Billing starts (the game's store key is not needed to sign); owed purchases are delivered.
    void initialize(const std::string& publicKey);
    // The prices of the product ids (joined by ";") that the store sells, as "id:price" entries
    // joined by ";" through nativeGetProductPriceSucc.
    void loadProductInfo(const std::string& productIds);
    void buyProduct(const std::string& productId);

    // Owed purchases in the store's file, oldest first (none when it is missing or unreadable).
    std::vector<Purchase> owed() const;

    // The price text of a product; empty when the store does not sell it.
    static std::string priceOf(const std::string& productId);
    // A paid purchase of the product with a fresh order id, signed.
    static Purchase makePurchase(const std::string& productId);
    // The order id of purchase data; empty when it has none.
    static std::string orderIdOf(const std::string& purchaseData);

private:
    // The scripted outcome, or a success.
    Outcome nextOutcome();
    // Pays, fails or cancels the purchase as the outcome says.
    void settle(const std::string& productId, Outcome outcome);

    std::string file_;  // empty: the default
    std::deque<Outcome> script_;
    std::function<void()> crash_;
};

}  // namespace javaside
