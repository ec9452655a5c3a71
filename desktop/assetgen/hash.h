#pragma once
// Stable 64-bit FNV-1a: picks colours, shapes and tones from names, and keys the stamps.

#include <cstdint>
#include <string_view>

namespace assetgen {

constexpr std::uint64_t kHashStart = 14695981039346656037ull;

/// Folds `bytes` into `hash`; start from kHashStart.
constexpr std::uint64_t hashBytes(std::string_view bytes, std::uint64_t hash = kHashStart) {
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace assetgen
