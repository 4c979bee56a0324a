#pragma once

#include "net/codec/CipherKeys.h"

namespace mox {

// XXTEA (corrected block TEA) over length / 4 little-endian words, in place; a tail of length % 4
// bytes stays as it is. Returns 0, or 1 when fewer than 8 bytes leave nothing to do.
int xxtea(void* data, int length, bool encipher, const CipherKey& key);

}  // namespace mox

// The server traffic and the configuration package: enciphers with the outgoing key, deciphers with
// the incoming key. The last argument has no effect.
int btea(void* data, int length, bool encipher, bool unused = false);
// The local records: the record key in both directions.
int beta1(void* data, int length, bool encipher);
