// The entry point every fuzz target defines: libFuzzer calls it, or the replay driver does.
// A fault is a crash or a broken promise of the reader (reported with std::abort).
#pragma once
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
