#pragma once
// Independent readers for what the asset tests check: picture sizes from PNG/JPEG headers, WAV
// format and samples, the largest key time of a skeleton animation.

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

namespace asset_test {

struct PictureHeader {
  int width = 0;
  int height = 0;
  int pngColourType = -1;  ///< 6 is RGBA; -1 for JPEG
};

inline std::uint32_t bigEndian(const std::string& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

inline std::uint32_t littleEndian(const std::string& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

/// Signature, then the IHDR chunk that must come first.
inline std::optional<PictureHeader> pngHeader(const std::string& b) {
  static const std::string signature = "\x89PNG\r\n\x1a\n";
  if (b.size() < 33 || b.compare(0, 8, signature) != 0 || b.compare(12, 4, "IHDR") != 0) return std::nullopt;
  return PictureHeader{static_cast<int>(bigEndian(b, 16, 4)), static_cast<int>(bigEndian(b, 20, 4)),
                       static_cast<unsigned char>(b[25])};
}

/// Walks the JPEG segments to the first start-of-frame marker.
inline std::optional<PictureHeader> jpegHeader(const std::string& b) {
  if (b.size() < 4 || bigEndian(b, 0, 2) != 0xFFD8) return std::nullopt;
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return std::nullopt;
    const unsigned marker = static_cast<unsigned char>(b[at + 1]);
    const size_t length = bigEndian(b, at + 2, 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (at + 9 > b.size()) return std::nullopt;
      return PictureHeader{static_cast<int>(bigEndian(b, at + 7, 2)), static_cast<int>(bigEndian(b, at + 5, 2)), -1};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

struct WavInfo {
  int format = 0;
  int channels = 0;
  int sampleRate = 0;
  int bits = 0;
  size_t frames = 0;
  bool silent = true;  ///< every sample is zero
};

/// RIFF/WAVE with a "fmt " chunk and a "data" chunk that fits in the file.
inline std::optional<WavInfo> readWav(const std::string& b) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
  if (littleEndian(b, 4, 4) != b.size() - 8) return std::nullopt;
  WavInfo info;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const size_t size = littleEndian(b, at + 4, 4);
    const size_t body = at + 8;
    if (body + size > b.size()) return std::nullopt;
    if (id == "fmt " && size >= 16) {
      info.format = static_cast<int>(littleEndian(b, body, 2));
      info.channels = static_cast<int>(littleEndian(b, body + 2, 2));
      info.sampleRate = static_cast<int>(littleEndian(b, body + 4, 4));
      info.bits = static_cast<int>(littleEndian(b, body + 14, 2));
      haveFormat = true;
    } else if (id == "data" && haveFormat && info.channels > 0 && info.bits > 0) {
      info.frames = size / (static_cast<size_t>(info.channels) * info.bits / 8);
      info.silent = std::all_of(b.begin() + static_cast<std::ptrdiff_t>(body),
                                b.begin() + static_cast<std::ptrdiff_t>(body + size),
                                [](char c) { return c == 0; });
      return info;
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

/// The largest numeric "time" anywhere below `value`; -1 when there is none.
inline double largestTime(const rapidjson::Value& value) {
  double largest = -1;
  if (value.IsObject()) {
    for (const auto& member : value.GetObject()) {
      if (std::string(member.name.GetString()) == "time" && member.value.IsNumber()) {
        largest = std::max(largest, member.value.GetDouble());
      } else {
        largest = std::max(largest, largestTime(member.value));
      }
    }
  } else if (value.IsArray()) {
    for (const auto& item : value.GetArray()) largest = std::max(largest, largestTime(item));
  }
  return largest;
}

}  // namespace asset_test
