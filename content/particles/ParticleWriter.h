#pragma once

#include <cstdint>
#include <vector>

#include "particles/PyroFileFormat.h"

// Writes particle files (particles/README.md) for the sample content, the tests and the benchmarks.
namespace ppf {

// The bytes of a file holding the emitters in order. Values are written as given, so a test can
// write a file the reader must refuse.
std::vector<std::uint8_t> writePyroFile(const std::vector<PyroParticles::EmitterDef>& emitters);

// Offsets within a written file, for tests that damage one field on purpose.
struct Layout {
    std::vector<std::size_t> emitters;  // start of each emitter record (its name length)
};
std::vector<std::uint8_t> writePyroFile(const std::vector<PyroParticles::EmitterDef>& emitters,
                                        Layout& layout);

}  // namespace ppf
