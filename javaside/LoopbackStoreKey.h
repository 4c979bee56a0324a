#pragma once

namespace javaside {

// The public half of the loopback store's signing key (RSA 2048, the DER public-key structure in
// base64): the game's default store key, and the key the loopback game server checks purchase
// signatures with.
inline constexpr const char* kLoopbackStorePublicKey =
    "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAxIVwCydm36D80pFXsMp9xu/4k3YmYYULbKNebJe+gvdUTW"
    "GrloD4tg8BLnlwABDPxvdUcHUR6b+RRSE4Rr2VzCIViVBFOvaa9sYayTlZapQ0DzhCE2zoVDIYqCV45Gz0gnAhNLWb"
    "mJNA9DA3gsEpI3pRG+7KTNmdMjxrPO8PQQWUqTcB3D92BPjP4RyrjwYDPyXtNAjPokTryuaFAdlgOshDTT6u3OromP"
    "qtjlaA/HiZvITyjN7Ya4bHjyuBCFHcZlq5FrtjT2mTmyiq3f0al+ALv45m1papgWdSnYUgmuBq1bjPHZlfeWYDaJbz"
    "9v8gt/7UshSqGXKHDrJE4aMFFQIDAQAB";

}  // namespace javaside
