#pragma once
// Placeholder sounds: 16-bit PCM mono WAV bytes (the mixer goes by the bytes, not the ".mp3" name).

#include <cstdint>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 22050;

/// Frames for a length in seconds; a zero length still gets a tenth of a second.
int soundFrames(double seconds);

/// A quiet tone whose pitch comes from `seed` (faded in and out), or silence.
std::vector<std::uint8_t> wavBytes(double seconds, bool silent, std::uint64_t seed);

}  // namespace assetgen
