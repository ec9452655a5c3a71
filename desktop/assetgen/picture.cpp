#include "picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <system_error>

#include "hash.h"
#include "manifest.h"

namespace assetgen {
namespace {

enum class Shape { Rect, RoundedRect, Ellipse, Diamond };

struct Rgb {
  double r, g, b;  // 0..1
};

constexpr int kMinLabelPoints = 7;
constexpr int kMaxLabelPoints = 28;
constexpr int kTileSide = 128;  // big pictures are chequered so scrolling shows

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Rgb fromHsv(double hue, double saturation, double value) {
  const double c = value * saturation;
  const double h = std::fmod(hue, 360.0) / 60.0;
  const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  const double m = value - c;
  const int sector = static_cast<int>(h);
  const Rgb table[6] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
  const Rgb rgb = table[std::clamp(sector, 0, 5)];
  return {rgb.r + m, rgb.g + m, rgb.b + m};
}

Rgb scaled(Rgb c, double k) {
  return {std::min(1.0, c.r * k), std::min(1.0, c.g * k), std::min(1.0, c.b * k)};
}

Shape pickShape(std::uint64_t seed, int w, int h, bool opaque) {
  if (opaque) return Shape::Rect;
  // Bars and big backdrops stay rectangular; other pictures vary, mostly rounded rectangles.
  if (std::max(w, h) > 3 * std::min(w, h) || std::min(w, h) >= 512) return Shape::RoundedRect;
  switch ((seed >> 20) % 4) {
    case 2: return Shape::Ellipse;
    case 3: return Shape::Diamond;
    default: return Shape::RoundedRect;
  }
}

// Signed distance in pixels from the shape's edge, negative inside; (px, py) from the centre.
double edgeDistance(Shape shape, double px, double py, double a, double b, double radius) {
  const double ax = std::fabs(px);
  const double ay = std::fabs(py);
  switch (shape) {
    case Shape::Rect:
      return std::max(ax - a, ay - b);
    case Shape::RoundedRect: {
      const double qx = ax - (a - radius);
      const double qy = ay - (b - radius);
      const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
      return outside + std::min(std::max(qx, qy), 0.0) - radius;
    }
    case Shape::Ellipse:
      return (std::hypot(ax / a, ay / b) - 1) * std::min(a, b);
    case Shape::Diamond:
      return (ax / a + ay / b - 1) * a * b / std::hypot(a, b);
  }
  return 0;
}

std::uint8_t channel(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// Share of the width a label may take, so it stays inside the shape.
double labelRoom(Shape shape) {
  switch (shape) {
    case Shape::Ellipse: return 0.8;
    case Shape::Diamond: return 0.6;
    default: return 0.9;
  }
}

Shape drawShape(SDL_Surface* surface, std::uint64_t seed, bool opaque, bool frame) {
  const int w = surface->w;
  const int h = surface->h;
  const Rgb fill = fromHsv(static_cast<double>(seed % 360), 0.45 + (seed >> 9) % 20 / 100.0,
                           0.80 + (seed >> 14) % 15 / 100.0);
  const Rgb tile = scaled(fill, 0.92);
  const Rgb rim = scaled(fill, 0.55);
  const Shape shape = pickShape(seed, w, h, opaque);
  const double a = w / 2.0;
  const double b = h / 2.0;
  const double radius = std::min(a, b) * (std::min(w, h) >= 512 ? 0.05 : 0.25);
  const double rimWidth = frame ? std::clamp(std::min(w, h) / 20.0, 4.0, 16.0) : std::clamp(std::min(w, h) / 40.0, 1.0, 6.0);
  const bool chequered = std::min(w, h) >= 4 * kTileSide;

  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < w; ++x) {
      const double d = edgeDistance(shape, x + 0.5 - a, y + 0.5 - b, a, b, radius);
      double coverage = opaque ? 1.0 : std::clamp(0.5 - d, 0.0, 1.0);
      if (frame && d <= -rimWidth) coverage = 0;
      const bool onTile = chequered && ((x / kTileSide + y / kTileSide) % 2 == 1);
      const Rgb c = d > -rimWidth ? rim : (onTile ? tile : fill);
      std::uint8_t* p = row + 4 * x;
      p[0] = channel(c.r);
      p[1] = channel(c.g);
      p[2] = channel(c.b);
      p[3] = channel(coverage);
    }
  }
  return shape;
}

// The file name without folder and extension: "mapscreen/map screen.png" -> "map screen".
std::string labelOf(std::string_view name) {
  const size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

SDL_Color labelColour(const SDL_Surface* surface) {
  // Sample the middle pixel: dark text on light fills, white on dark ones.
  const auto* p = static_cast<const std::uint8_t*>(surface->pixels) +
                  static_cast<std::ptrdiff_t>(surface->h / 2) * surface->pitch + 4 * (surface->w / 2);
  const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  return luma > 150 ? SDL_Color{25, 25, 25, 255} : SDL_Color{255, 255, 255, 255};
}

// The largest label up to the cap that fits `room` pixels across: on one line within a third of
// the height, else wrapped at spaces within half of it. Null when even the smallest size overflows.
SurfacePtr renderLabel(TTF_Font* font, const std::string& label, SDL_Color colour, int room, int height) {
  for (int points = std::min(kMaxLabelPoints, height / 3); points >= kMinLabelPoints; --points) {
    TTF_SetFontSize(font, points);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, label.c_str(), &w, &h) == 0 && w <= room && h <= height / 3 + 4) {
      return SurfacePtr(TTF_RenderUTF8_Blended(font, label.c_str(), colour), SDL_FreeSurface);
    }
  }
  if (label.find(' ') == std::string::npos || room <= 0) return SurfacePtr(nullptr, SDL_FreeSurface);
  TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  for (int points = std::min(kMaxLabelPoints, height / 4); points >= kMinLabelPoints; --points) {
    TTF_SetFontSize(font, points);
    SurfacePtr text(TTF_RenderUTF8_Blended_Wrapped(font, label.c_str(), colour, static_cast<Uint32>(room)),
                    SDL_FreeSurface);
    if (text && text->w <= room && text->h <= height / 2) return text;
  }
  return SurfacePtr(nullptr, SDL_FreeSurface);
}

}  // namespace

PictureMaker::PictureMaker(const std::filesystem::path& labelFont) {
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "assetgen: no font renderer (%s); pictures go unlabelled\n", TTF_GetError());
    return;
  }
  font_ = TTF_OpenFont(labelFont.string().c_str(), kMaxLabelPoints);
  if (!font_) {
    std::fprintf(stderr, "assetgen: cannot open label font %s (%s); pictures go unlabelled\n",
                 labelFont.string().c_str(), TTF_GetError());
  }
}

PictureMaker::~PictureMaker() {
  if (font_) TTF_CloseFont(font_);
  if (TTF_WasInit()) TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

bool PictureMaker::make(const std::filesystem::path& file, std::string_view name, int width,
                        int height, std::string& error, bool frame) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                     SDL_FreeSurface);
  if (!surface) {
    error = std::string("cannot make a surface: ") + SDL_GetError();
    return false;
  }
  const bool jpeg = isJpegPath(file.string());
  const bool hollow = frame && !jpeg;
  const Shape shape = drawShape(surface.get(), hashBytes(name), jpeg, hollow);

  const std::string label = labelOf(name);
  if (font_ && !label.empty()) {
    const int room = static_cast<int>(labelRoom(shape) * width);
    // A frame's middle is see-through: its name goes on the rim colour's side, along the top.
    const SDL_Color colour = hollow ? SDL_Color{25, 25, 25, 255} : labelColour(surface.get());
    SurfacePtr text = renderLabel(font_, label, colour, room, hollow ? std::min(height, 90) : height);
    if (text) {
      const int y = hollow ? std::min(height / 4, 24) : (height - text->h) / 2;
      SDL_Rect at{(width - text->w) / 2, y, text->w, text->h};
      SDL_BlitSurface(text.get(), nullptr, surface.get(), &at);
    }
  }

  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  const int failed = jpeg ? IMG_SaveJPG(surface.get(), file.string().c_str(), 90)
                          : IMG_SavePNG(surface.get(), file.string().c_str());
  if (failed != 0) {
    error = "cannot save " + file.string() + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace assetgen
