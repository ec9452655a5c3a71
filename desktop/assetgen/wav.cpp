/*
 * Builds a whole WAV file in memory, a 44-byte header followed by little-endian samples, where one
 * frame count from soundFrames sets both the header sizes and the length of the sample loop.
 */
#include "wav.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAmplitude = 0.08 * 32767;  // quiet: about -22 dBFS
constexpr double kFadeSeconds = 0.01;       // no click at either end

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xff));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
  // Takes four characters and leaves out the literal's terminating zero.
  out.insert(out.end(), tag, tag + 4);
}

}  // namespace

int soundFrames(double seconds) {
  const int frames = static_cast<int>(std::lround(seconds * kSampleRate));
  // Negative lengths end up here too; the fallback is 2205 frames.
  return frames > 0 ? frames : kSampleRate / 10;
}

std::vector<std::uint8_t> wavBytes(double seconds, bool silent, std::uint64_t seed) {
  const int frames = soundFrames(seconds);
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames) * 2;
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and size: 44 - 8 = 36.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);                // PCM
  put16(out, 1);                // mono
  put32(out, kSampleRate);
  put32(out, kSampleRate * 2);  // byte rate
  put16(out, 2);                // block align
  put16(out, 16);               // bits per sample
  putTag(out, "data");
  put32(out, dataBytes);

  // A seed of 10 gives 10 % 8 = 2, so 330 + 2 * 55 = 440 Hz.
  const double hz = 330.0 + static_cast<double>(seed % 8) * 55.0;  // 330..715 Hz by name
  const double fadeFrames = kFadeSeconds * kSampleRate;
  for (int i = 0; i < frames; ++i) {
    double sample = 0;
    if (!silent) {
      // Distance in frames to the nearer end: the first and last samples are zero, and full gain
      // comes after 220.5 frames.
      const double edge = std::min<double>(i, frames - 1 - i);
      const double gain = std::min(1.0, edge / fadeFrames);
      sample = kAmplitude * gain * std::sin(2 * kPi * hz * i / kSampleRate);
    }
    const auto value = static_cast<std::int16_t>(std::lround(sample));
    put16(out, static_cast<std::uint16_t>(value));
  }
  return out;
}

}  // namespace assetgen
