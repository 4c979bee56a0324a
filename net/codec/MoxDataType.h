#pragma once

#include <cstdint>

namespace mox {

// AMF3 value markers as stored in a value tree node.
enum DataType : std::uint8_t {
    kAmfNull = 1,
    kAmfFalse = 2,
    kAmfTrue = 3,
    kAmfInteger = 4,
    kAmfDouble = 5,
    kAmfString = 6,
    kAmfDate = 8,
    kAmfArray = 9,
    kAmfObject = 10,
    kAmfByteArray = 12,
};

}  // namespace mox
