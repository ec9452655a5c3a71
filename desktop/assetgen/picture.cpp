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

Shape pickShape(std::uint64_t seed, int w, int h, bool opaque, PictureStyle style) {
  if (opaque) return Shape::Rect;
  // A frame reads as a ring or a border around what it frames.
  if (style == PictureStyle::Outline)
    return std::max(w, h) <= 1.25 * std::min(w, h) ? Shape::Ellipse : Shape::RoundedRect;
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

Rgb fillOf(std::uint64_t seed) {
  return fromHsv(static_cast<double>(seed % 360), 0.45 + (seed >> 9) % 20 / 100.0, 0.80 + (seed >> 14) % 15 / 100.0);
}

// Alpha of the fill and the rim of each style: an outline keeps only its rim, a translucent
// picture lets what lies under it show through.
struct Opacity {
  double fill, rim;
};
Opacity opacityOf(PictureStyle style) {
  switch (style) {
    case PictureStyle::Outline: return {0.0, 1.0};
    case PictureStyle::Translucent: return {0.3, 0.6};
    default: return {1.0, 1.0};
  }
}

Shape drawShape(SDL_Surface* surface, std::uint64_t seed, bool opaque, PictureStyle style) {
  const int w = surface->w;
  const int h = surface->h;
  const Rgb fill = fillOf(seed);
  const Rgb tile = scaled(fill, 0.92);
  const Rgb rim = scaled(fill, 0.55);
  const Shape shape = pickShape(seed, w, h, opaque, style);
  const Opacity opacity = opacityOf(style);
  const double a = w / 2.0;
  const double b = h / 2.0;
  const double radius = std::min(a, b) * (std::min(w, h) >= 512 ? 0.05 : 0.25);
  const double rimWidth = std::clamp(std::min(w, h) / (style == PictureStyle::Outline ? 25.0 : 40.0), 1.0, 8.0);
  const bool chequered = std::min(w, h) >= 4 * kTileSide;

  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < w; ++x) {
      const double d = edgeDistance(shape, x + 0.5 - a, y + 0.5 - b, a, b, radius);
      const double coverage = opaque ? 1.0 : std::clamp(0.5 - d, 0.0, 1.0);
      const bool onTile = chequered && ((x / kTileSide + y / kTileSide) % 2 == 1);
      const bool onRim = d > -rimWidth;
      const Rgb c = onRim ? rim : (onTile ? tile : fill);
      std::uint8_t* p = row + 4 * x;
      p[0] = channel(c.r);
      p[1] = channel(c.g);
      p[2] = channel(c.b);
      p[3] = channel(coverage * (onRim ? opacity.rim : opacity.fill));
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

constexpr SDL_Color kDarkLabel{25, 25, 25, 255};
constexpr SDL_Color kLightLabel{255, 255, 255, 255};

SDL_Color labelColour(const SDL_Surface* surface) {
  // Sample the middle pixel: dark text on light fills, white on dark ones.
  const auto* p = static_cast<const std::uint8_t*>(surface->pixels) +
                  static_cast<std::ptrdiff_t>(surface->h / 2) * surface->pitch + 4 * (surface->w / 2);
  const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
  return luma > 150 ? kDarkLabel : kLightLabel;
}

// Below this size antialiased strokes are thinner than a pixel and wash out: draw them crisp.
constexpr int kCrispBelowPoints = 10;

SurfacePtr renderLine(TTF_Font* font, int points, const std::string& text, SDL_Color colour) {
  TTF_SetFontSize(font, points);
  return SurfacePtr(points < kCrispBelowPoints ? TTF_RenderUTF8_Solid(font, text.c_str(), colour)
                                               : TTF_RenderUTF8_Blended(font, text.c_str(), colour),
                    SDL_FreeSurface);
}

SurfacePtr renderBlock(TTF_Font* font, int points, const std::string& text, SDL_Color colour, int room) {
  TTF_SetFontSize(font, points);
  const auto width = static_cast<Uint32>(std::max(room, 1));
  return SurfacePtr(points < kCrispBelowPoints ? TTF_RenderUTF8_Solid_Wrapped(font, text.c_str(), colour, width)
                                               : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour, width),
                    SDL_FreeSurface);
}

// The label with a break after each '_' and '-', so names without spaces wrap there too.
std::string withBreaks(const std::string& label) {
  std::string out;
  for (const char c : label) {
    out += c;
    if (c == '_' || c == '-') out += ' ';
  }
  return out;
}

SurfacePtr none() { return SurfacePtr(nullptr, SDL_FreeSurface); }

// The text wrapped within `room` at its spaces, at the largest size up to `maxPoints` whose
// block fits `height`; null when none does.
SurfacePtr wrapped(TTF_Font* font, const std::string& text, SDL_Color colour, int room, int height, int maxPoints) {
  if (text.find(' ') == std::string::npos || room <= 0) return none();
  TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
  for (int points = maxPoints; points >= kMinLabelPoints; --points) {
    SurfacePtr block = renderBlock(font, points, text, colour, room);
    if (block && block->w <= room && block->h <= height) return block;
  }
  return none();
}

// `text` shrunk to fit room x height, keeping its proportions.
SurfacePtr shrunk(SurfacePtr text, int room, int height) {
  if (!text || (text->w <= room && text->h <= height)) return text;
  const double k = std::min(double(std::max(room, 1)) / text->w, double(std::max(height, 1)) / text->h);
  const int w = std::max(1, static_cast<int>(text->w * k));
  const int h = std::max(1, static_cast<int>(text->h * k));
  SurfacePtr small(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(text.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!small || !rgba) return text;
  SDL_SetSurfaceBlendMode(rgba.get(), SDL_BLENDMODE_NONE);
  SDL_BlitScaled(rgba.get(), nullptr, small.get(), nullptr);
  SDL_SetSurfaceBlendMode(small.get(), SDL_BLENDMODE_BLEND);
  return small;
}

// The largest label up to the cap that fits `room` pixels across `height`: on one line within a
// third of the height; else wrapped at spaces, or at '_' and '-', within half of it; else the
// smallest size shrunk to fit. Null only when nothing can be rendered.
SurfacePtr renderLabel(TTF_Font* font, const std::string& label, SDL_Color colour, int room, int height) {
  for (int points = std::min(kMaxLabelPoints, height / 3); points >= kMinLabelPoints; --points) {
    TTF_SetFontSize(font, points);
    int w = 0;
    int h = 0;
    if (TTF_SizeUTF8(font, label.c_str(), &w, &h) == 0 && w <= room && h <= height / 3 + 4) {
      return renderLine(font, points, label, colour);
    }
  }
  const int maxPoints = std::min(kMaxLabelPoints, height / 4);
  if (SurfacePtr block = wrapped(font, label, colour, room, height / 2, maxPoints)) return block;
  const std::string broken = withBreaks(label);
  if (broken != label) {
    if (SurfacePtr block = wrapped(font, broken, colour, room, height / 2, maxPoints)) return block;
  }
  // Too small a picture for even the smallest size: the smallest size, shrunk into the room.
  SurfacePtr text = broken != label ? renderBlock(font, kMinLabelPoints, broken, colour, room)
                                    : renderLine(font, kMinLabelPoints, label, colour);
  // A sliver of a picture gives its name all of its height.
  return shrunk(std::move(text), room, height < 16 ? height : height / 2);
}

// The white label ringed in dark, one pixel wide: readable over whatever the picture lies on.
SurfacePtr ringed(SurfacePtr text) {
  if (!text) return text;
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, text->w + 2, text->h + 2, 32, SDL_PIXELFORMAT_RGBA32),
                 SDL_FreeSurface);
  SurfacePtr ring(SDL_ConvertSurfaceFormat(text.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
  if (!out || !ring) return text;
  for (int y = 0; y < ring->h; ++y) {
    auto* row = static_cast<std::uint8_t*>(ring->pixels) + static_cast<std::ptrdiff_t>(y) * ring->pitch;
    for (int x = 0; x < ring->w; ++x) {
      row[4 * x] = kDarkLabel.r;
      row[4 * x + 1] = kDarkLabel.g;
      row[4 * x + 2] = kDarkLabel.b;
    }
  }
  SDL_SetSurfaceBlendMode(ring.get(), SDL_BLENDMODE_BLEND);
  for (int dy = 0; dy <= 2; ++dy)
    for (int dx = 0; dx <= 2; ++dx) {
      SDL_Rect at{dx, dy, ring->w, ring->h};
      if (dx != 1 || dy != 1) SDL_BlitSurface(ring.get(), nullptr, out.get(), &at);
    }
  SDL_Rect centre{1, 1, text->w, text->h};
  SDL_SetSurfaceBlendMode(text.get(), SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(text.get(), nullptr, out.get(), &centre);
  return out;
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
                        int height, std::string& error, PictureStyle style) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                     SDL_FreeSurface);
  if (!surface) {
    error = std::string("cannot make a surface: ") + SDL_GetError();
    return false;
  }
  const bool jpeg = isJpegPath(file.string());
  if (jpeg) style = PictureStyle::Solid;
  const Shape shape = drawShape(surface.get(), hashBytes(name), jpeg, style);

  const std::string label = labelOf(name);
  if (font_ && !label.empty()) {
    const bool overlay = style != PictureStyle::Solid;
    // An overlay keeps its middle clear: its name goes in a band along the top edge, white
    // ringed in dark, since whatever lies under it shows through.
    const int band = overlay ? std::max(1, height / 6) : height;
    const int room = static_cast<int>((overlay ? 0.5 : labelRoom(shape)) * width);
    SurfacePtr text = overlay ? ringed(renderLabel(font_, label, kLightLabel, room - 2, band * 2 - 2))
                              : renderLabel(font_, label, labelColour(surface.get()), room, band);
    if (text) {
      const int top = overlay ? std::max(0, (band - text->h) / 2) : (height - text->h) / 2;
      SDL_Rect at{(width - text->w) / 2, top, text->w, text->h};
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
