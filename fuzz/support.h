#pragma once
// What every fuzz target shares: a quiet process (no log output), a settings store in a temporary
// folder, an asset root of its own for in-memory files, a check that turns a broken invariant into
// a crash the fuzzer keeps, and the splitting of one input into several texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

/// Sets the process up once: silences the log, opens a store in a fresh temporary folder, makes
/// that folder the writable path and the first asset root. Safe to call on every input.
void setUp();
/// The temporary folder of setUp().
const std::string& tempDir();

/// The input as text (every byte kept, NULs included).
inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }
/// The input split at every `separator`; `parts` pieces at least (missing ones are empty), the last
/// piece holding the rest when `parts` > 0.
std::vector<std::string> split(const std::string& text, char separator, size_t parts = 0);

/// Prints what broke and aborts, so the fuzzer records the input as a crash.
[[noreturn]] void fail(const char* file, int line, const char* what);

}  // namespace fuzz

#define FUZZ_CHECK(cond) ((cond) ? (void)0 : ::fuzz::fail(__FILE__, __LINE__, #cond))
