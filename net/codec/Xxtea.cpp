/*
 * Runs a block cipher in place over the caller's buffer, treated as a ring of 32-bit words in
 * which each word is changed using both of its neighbours. btea and beta1 pick a key from the
 * shared CipherKeys and go through xxtea, which checks the length and hands the word count to
 * encipherWords or decipherWords. Both directions share mix, and deciphering walks the words and
 * the round sums backwards.
 */
#include "net/codec/Xxtea.h"

#include <cstddef>
#include <cstdint>

namespace mox {

namespace {

constexpr std::uint32_t kDelta = 0x9E3779B9;

inline std::uint32_t loadWord(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void storeWord(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

inline std::uint32_t mix(std::uint32_t y, std::uint32_t z, std::uint32_t sum, std::uint32_t p,
                         std::uint32_t e, const CipherKey& key) {
    // (p & 3) ^ e stays within 0 to 3, so four key words are enough: p = 6 with e = 3 reads
    // key[1].
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

// The words are read and written in place, little-endian whatever the host; the buffer may be unaligned.
void encipherWords(unsigned char* v, std::uint32_t n, const CipherKey& key) {
    // Short buffers get more rounds: n = 2 gives 32, and from n = 53 on it is 6. n must be at
    // least 2, which xxtea ensures.
    std::uint32_t rounds = 6 + 52 / n;
    std::uint32_t sum = 0;
    std::uint32_t z = loadWord(v + 4 * (n - 1));
    do {
        sum += kDelta;
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = 0;
        for (; p < n - 1; ++p) {
            const std::uint32_t y = loadWord(v + 4 * (p + 1));
            z = loadWord(v + 4 * p) + mix(y, z, sum, p, e, key);
            storeWord(v + 4 * p, z);
        }
        // p is n - 1 here: the last word's next neighbour is word 0, already changed in this
        // round. The z left behind serves word 0 in the next round.
        const std::uint32_t y = loadWord(v);
        z = loadWord(v + 4 * p) + mix(y, z, sum, p, e, key);
        storeWord(v + 4 * p, z);
    } while (--rounds);
}

void decipherWords(unsigned char* v, std::uint32_t n, const CipherKey& key) {
    std::uint32_t rounds = 6 + 52 / n;
    // Starts from the sum of the last enciphering round, wrapped to 32 bits; the final round uses
    // kDelta.
    std::uint32_t sum = rounds * kDelta;
    std::uint32_t y = loadWord(v);
    do {
        const std::uint32_t e = (sum >> 2) & 3;
        std::uint32_t p = n - 1;
        for (; p > 0; --p) {
            const std::uint32_t z = loadWord(v + 4 * (p - 1));
            y = loadWord(v + 4 * p) - mix(y, z, sum, p, e, key);
            storeWord(v + 4 * p, y);
        }
        const std::uint32_t z = loadWord(v + 4 * (n - 1));
        y = loadWord(v) - mix(y, z, sum, p, e, key);
        storeWord(v, y);
        sum -= kDelta;
    } while (--rounds);
}

}  // namespace

int xxtea(void* data, int length, bool encipher, const CipherKey& key) {
    if (!data || length < 8)
        return 1;
    const auto n = static_cast<std::uint32_t>(length / 4);
    auto* words = static_cast<unsigned char*>(data);
    if (encipher) {
        encipherWords(words, n, key);
    } else {
        decipherWords(words, n, key);
    }
    return 0;
}

}  // namespace mox

int btea(void* data, int length, bool encipher, bool) {
    const mox::CipherKeys& keys = mox::CipherKeys::shared();
    return mox::xxtea(data, length, encipher, encipher ? keys.getOutgoingKey() : keys.getIncomingKey());
}

int beta1(void* data, int length, bool encipher) {
    return mox::xxtea(data, length, encipher, mox::CipherKeys::shared().getRecordKey());
}
