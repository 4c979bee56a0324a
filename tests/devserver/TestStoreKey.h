#pragma once

// A store key of the tests' own: purchases signed with it, and its public half in the form the
// server's store key setting takes (base64 of the DER public key).

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

namespace devserver::testing {

class TestStoreKey {
public:
    TestStoreKey() : key_(EVP_RSA_gen(2048), &EVP_PKEY_free) {}

    std::string publicKey() const {
        unsigned char* der = nullptr;
        int length = i2d_PUBKEY(key_.get(), &der);
        std::string text = base64(der, static_cast<std::size_t>(length));
        OPENSSL_free(der);
        return text;
    }

    std::string sign(const std::string& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        std::size_t length = 0;
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key_.get());
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size());
        std::vector<unsigned char> signature(length);
        EVP_DigestSign(context.get(), signature.data(), &length,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size());
        return base64(signature.data(), length);
    }

    // A report's argument for an order of a product, signed with this key.
    std::string report(const std::string& productId, const std::string& orderId) const {
        std::string data = R"({"orderId":")" + orderId + R"(","productId":")" + productId + R"("})";
        return productId + kSeparator + "1700000000.000000" + kSeparator + data + kSeparator + sign(data);
    }

    static constexpr const char* kSeparator = "topjbpdhwvrgeunv";

private:
    static std::string base64(const unsigned char* bytes, std::size_t length) {
        std::string text(4 * ((length + 2) / 3) + 1, '\0');
        int written =
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes, static_cast<int>(length));
        text.resize(static_cast<std::size_t>(written));
        return text;
    }

    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

}  // namespace devserver::testing
