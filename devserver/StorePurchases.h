#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace devserver {

// The game server's side of store purchases (command 2002, "product id, token, purchase data,
// signature" joined by "topjbpdhwvrgeunv"): the signature must be the store's over the purchase
// data, the purchase data must name the product, and the product must be a pack the server sells
// (IngotConfig). Each order id is credited once: a report of an order already credited is answered
// as a success without crediting it again. The state lives as long as the server, whatever happens
// to the clients. Tests script what the next reports meet (refused, withheld, credited with the reply
// lost). Thread-safe.
class StorePurchases {
public:
    static constexpr const char* kSeparator = "topjbpdhwvrgeunv";

    enum class Fault {
        Refuse,     // answered {"succ": 0}, nothing credited
        Withhold,   // no reply, nothing credited
        LoseReply,  // credited, then no reply
    };
    // What the server does with one report.
    struct Decision {
        bool succ = false;  // the answer's "succ" is 1
        int credit = 0;     // premium money the player gains now
        bool reply = true;  // false: the reply is withheld
        std::string orderId;
        std::string error;  // why it was refused
    };

    // The store key the signatures are checked with (base64 of the DER public key); by default the
    // loopback store's.
    StorePurchases();
    void setPublicKey(const std::string& base64Key);
    // A pack: the premium money the product credits.
    void setPack(const std::string& productId, int count);
    // The packs of the IngotConfig table of a configuration package (the served amf/<N>.amf); false,
    // and the packs unchanged, when it cannot be read.
    bool loadPacks(const std::string& packagePath);
    // The faults the next reports meet, in order; later reports are handled normally.
    void scriptFaults(const std::vector<Fault>& faults);

    // Handles one report's argument text.
    Decision report(const std::string& argument);

    // Order ids credited so far, and how many reports arrived.
    std::vector<std::string> creditedOrders() const;
    std::size_t reportCount() const;

    // Whether the base64 signature is the key's SHA256withRSA signature of the data.
    static bool verify(const std::string& base64Key, const std::string& data,
                       const std::string& base64Signature);

private:
    mutable std::mutex mutex_;
    std::string publicKey_;
    std::map<std::string, int> packs_;
    std::deque<Fault> faults_;
    std::set<std::string> credited_;
    std::vector<std::string> creditOrder_;
    std::size_t reports_ = 0;
};

}  // namespace devserver
