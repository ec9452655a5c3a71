/*
 * Draws an engine display list with SDL, one frame at a time. drawFrame clears the target, puts
 * the commands in global z order and passes them to drawCommands, which picks the quad, mesh, text
 * or clip routine with a transform that already ends in pixels. Pictures, fonts, text lines and
 * resized copies are cached across frames; text and resized images record the frame that last used
 * them, and evict drops stale ones after drawing. With the software renderer images stay as
 * surfaces and suitable quads are blitted straight onto the target; other renderers work from
 * textures.
 */
#include "drawer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

#include "engine/files.h"
#include "engine/image_info.h"
#include "engine/log.h"
#include "picture_cache.h"

namespace runner {

const char* const kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace {

using eng::Affine;
using eng::Color4B;
using eng::Rect;
using eng::Vec2;

// Text textures kept beyond the ones the last frame used.
constexpr size_t kTextCacheLimit = 512;
// Resized copies kept beyond the ones the last frame used, in pixels (4 bytes each).
constexpr size_t kScaledPixelBudget = size_t(8) << 20;
// A second limit by count, since thousands of tiny copies would stay within the pixel budget.
constexpr size_t kScaledCountLimit = 2048;
// Pictures of at least this many pixels are kept decoded in the picture cache folder.
constexpr long kCacheMinPixels = 512L * 512L;
// A resized copy larger than this is not made: SDL scales such a quad itself, clipped to the target.
constexpr long kMaxScaledPixels = long(4) << 20;

bool isFile(const std::string& path) {
    struct stat st{};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Pixel coordinates saturate here: far outside any target, yet any two still subtract inside the
// int range. Huge or infinite sizes (a bad asset, a runaway scale) draw clipped, never overflow.
constexpr float kFarPx = float(1 << 24);

/// Truncates toward zero like int(v), saturating; NaN gives 0.
int saturate(float v) {
    // NaN differs from itself. Clamp would let it through, and casting it to int is undefined.
    if (!(v == v)) return 0;
    return int(std::clamp(v, -kFarPx, kFarPx));
}

// Rounds halves upward on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Quads that share an
// edge therefore meet on the same pixel, with no gap or overlap.
int toPx(float v) { return saturate(std::floor(v + 0.5f)); }

SDL_Color sdlColor(Color4B c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

Color4B withAlpha(Color4B c, uint8_t alpha) {
    // The added 127 rounds the division: 128 by 128 gives 16511 / 255 = 64, and an alpha of 255
    // leaves the colour as it was.
    return Color4B(c.r, c.g, c.b, uint8_t((int(c.a) * int(alpha) + 127) / 255));
}

/// Design units -> frame pixels (top-left origin) as one affine map.
Affine designToPixelAffine(const eng::View& view) {
    // Three points fix an affine map, so the images of the origin and of one step along each axis
    // are enough; a flipped y axis shows up in the second step.
    const Vec2 o = view.designToPixel(Vec2(0, 0));
    const Vec2 x = view.designToPixel(Vec2(1, 0)) - o;
    const Vec2 y = view.designToPixel(Vec2(0, 1)) - o;
    return Affine{x.x, x.y, y.x, y.y, o.x, o.y};
}

/// True when the map keeps rects axis-aligned (no turn other than a half turn).
bool axisAligned(const Affine& m) {
    // A quarter turn has a and d near zero and fails the test, as does a map scaled to nothing.
    // The tolerance grows with the scale, so the same turn is judged alike at every size.
    const float s = std::fabs(m.a) + std::fabs(m.d);
    return s > 0 && std::fabs(m.b) <= 1e-5f * s && std::fabs(m.c) <= 1e-5f * s;
}

/// Pixel-space bounding rect of the quads' local rects; false when there are none.
bool boundsOf(const std::vector<eng::QuadCmd>& quads, const Affine& designToPixel, SDL_Rect& out) {
    // Infinities let the first corner replace them. Without quads, or with only NaN corners, the
    // minimum stays above the maximum and the check after the loop returns false.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const eng::QuadCmd& q : quads) {
        const Affine m = designToPixel * q.transform;
        const Rect& r = q.rect;
        const Vec2 corners[4] = {
            {r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
        for (Vec2 c : corners) {
            const Vec2 p = m.apply(c);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    }
    if (!(minX <= maxX && minY <= maxY)) return false;
    // The edges are rounded and the size taken from them, so neighbouring rects stay flush.
    const int x0 = toPx(minX), y0 = toPx(minY), x1 = toPx(maxX), y1 = toPx(maxY);
    out = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return true;
}

/// The uv rect in whole texels of a w x h picture; empty when it covers no texel.
SDL_Rect texelRect(const Rect& uv, int w, int h) {
    // A uv range of 0.25 to 0.75 on a picture 100 wide gives texels 25 to 75, a width of 50.
    // Clamping keeps the rect inside the picture even when the uv rect reaches past it.
    const int x0 = std::clamp(toPx(uv.minX() * float(w)), 0, w), x1 = std::clamp(toPx(uv.maxX() * float(w)), 0, w);
    const int y0 = std::clamp(toPx(uv.minY() * float(h)), 0, h), y1 = std::clamp(toPx(uv.maxY() * float(h)), 0, h);
    return SDL_Rect{std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

/// Mirrors a 32-bit surface in place.
void mirror(SDL_Surface* s, bool flipX, bool flipY) {
    if (SDL_LockSurface(s) != 0) return;
    auto* px = static_cast<uint8_t*>(s->pixels);
    if (flipX) {
        for (int y = 0; y < s->h; ++y) {
            // Rows are reached by pitch because they may be padded, and reversed as whole 32-bit
            // pixels.
            auto* row = reinterpret_cast<uint32_t*>(px + y * s->pitch);
            std::reverse(row, row + s->w);
        }
    }
    if (flipY) {
        std::vector<uint8_t> tmp(size_t(s->pitch));
        // Going only to the half matters, as a full pass would swap every pair back; the middle
        // row of an odd height stays put.
        for (int y = 0; y < s->h / 2; ++y) {
            uint8_t* a = px + y * s->pitch;
            uint8_t* b = px + (s->h - 1 - y) * s->pitch;
            std::memcpy(tmp.data(), a, tmp.size());
            std::memcpy(a, b, tmp.size());
            std::memcpy(b, tmp.data(), tmp.size());
        }
    }
    SDL_UnlockSurface(s);
}

bool allOpaque(SDL_Surface* s) {
    // Expects ARGB8888, where alpha is the top byte. If the lock fails the picture counts as
    // translucent, which costs speed but still blends correctly.
    if (SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(px + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

/// Splits text at '\n' (a trailing '\r' is dropped from each line).
std::vector<std::string> splitLines(const std::string& text) {
    // One line exists from the start, so empty text gives a single empty line and a trailing
    // newline adds an empty one.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    for (std::string& l : lines)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    return lines;
}

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    // Text that cannot be measured counts as zero wide, so wrapLine leaves it unbroken.
    if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

/// Word wrap of one line to `maxWidth` pixels; a word wider than the box stays whole on its line.
void wrapLine(TTF_Font* font, const std::string& line, int maxWidth, std::vector<std::string>& out) {
    // A line that fits goes out untouched; a width of zero or less turns wrapping off.
    if (maxWidth <= 0 || textWidth(font, line) <= maxWidth) {
        out.push_back(line);
        return;
    }
    std::string current;
    size_t i = 0;
    while (i < line.size()) {
        const size_t space = line.find(' ', i);
        const std::string word = line.substr(i, space == std::string::npos ? std::string::npos : space - i);
        const std::string candidate = current.empty() ? word : current + " " + word;
        // Greedy filling: if "aa bb" fits and "aa bb cc" does not, "aa bb" goes out and "cc"
        // starts the next line. Without the test for an empty current line, an overlong first word
        // would be preceded by a blank one.
        if (!current.empty() && textWidth(font, candidate) > maxWidth) {
            out.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        if (space == std::string::npos) break;
        i = space + 1;
    }
    out.push_back(current);
}

}  // namespace

Drawer::Drawer(SDL_Renderer* renderer, SDL_Surface* target, std::string fallbackFont)
    : renderer_(renderer), target_(target), fallbackFont_(std::move(fallbackFont)) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // Direct blits are only right when the software renderer draws into a surface of the same
    // format as the cached pictures. A null target_ switches that shortcut off in copy, and
    // everything goes through the renderer.
    if (!software_ || (target_ && target_->format->format != SDL_PIXELFORMAT_ARGB8888)) target_ = nullptr;
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) eng::log("runner: text cannot be drawn, SDL_ttf did not start: %s", TTF_GetError());
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

Drawer::~Drawer() {
    // SDL destroys a renderer's textures along with it, so the renderer must outlive this object.
    // Fonts are closed before TTF_Quit for the same kind of reason.
    for (auto* cache : {&pictures_, &texts_, &scaled_})
        for (auto& [key, img] : *cache) freeImage(img);
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
    IMG_Quit();
}

void Drawer::drawFrame(const eng::DisplayList& list, const eng::View& view) {
    // Advanced before any drawing, so images used from here on carry the new number and evict can
    // tell them from stale ones.
    ++frame_;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    const Affine toPixel = designToPixelAffine(view);
    // Global z draws over the list order (the director's visit already sorts its lists).
    eng::DisplayList sorted;
    const eng::DisplayList* ordered = &list;
    if (!list.inGlobalZOrder()) {
        // The caller's list is const, so a copy is sorted, and only when the order is wrong.
        sorted = list;
        sorted.sortByGlobalZ();
        ordered = &sorted;
    }
    drawCommands(ordered->commands, 0, ordered->commands.size(), toPixel);
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Has to come after the drawing, which holds pointers into the caches it empties.
    evict();
}

void Drawer::drawCommands(const std::vector<eng::DrawCommand>& commands, size_t begin, size_t end, const Affine& toPixel) {
    // Works on a half-open range, so drawOutside can replay just the commands inside one clip.
    for (size_t i = begin; i < end; ++i) {
        const eng::DrawCommand& cmd = commands[i];
        switch (cmd.kind) {
            case eng::DrawCommand::Kind::Quad:
                drawQuad(cmd.quad, toPixel * cmd.quad.transform);
                break;
            case eng::DrawCommand::Kind::Mesh:
                drawMesh(cmd, toPixel * cmd.quad.transform);
                break;
            case eng::DrawCommand::Kind::Text:
                drawText(cmd, toPixel * cmd.quad.transform);
                break;
            case eng::DrawCommand::Kind::ClipBegin:
                // drawOutside draws the whole group and returns the index of its ClipEnd, which
                // the loop then steps over, so endClip is not called for it. For an unclosed group
                // it returns the end of the range and the loop stops.
                if (cmd.inverted && !cmd.stencil.empty()) i = drawOutside(commands, i, end, toPixel);
                else beginClip(cmd, toPixel);
                break;
            case eng::DrawCommand::Kind::ClipEnd:
                endClip();
                break;
        }
    }
}

// ---------------------------------------------------------------- images

Drawer::Image Drawer::makeImage(SDL_Surface* surface, bool lazyTexture, int opaque) {
    // Takes over the surface: it is either kept in the image or freed here. A negative `opaque`
    // has the pixels scanned; 0 or 1 is an answer the caller already has.
    Image img;
    if (!surface) return img;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // Freed whether or not the conversion worked, so a failure gives an empty image without a
        // leak.
        freePictureSurface(surface);
        if (!argb) return img;
    }
    img.w = argb->w;
    img.h = argb->h;
    // Resized copies are keyed by this number, so each image needs its own.
    img.id = nextId_++;
    img.opaque = opaque < 0 ? allOpaque(argb) : opaque == 1;
    img.usedFrame = frame_;
    if (software_) {
        img.surface = argb;
        // A software image that is only blitted or resized never needs a texture, so callers can
        // put that cost off until textureOf.
        if (!lazyTexture) textureOf(img);
    } else {
        img.texture = SDL_CreateTextureFromSurface(renderer_, argb);
        if (img.texture) SDL_SetTextureScaleMode(img.texture, SDL_ScaleModeLinear);
        freePictureSurface(argb);
    }
    return img;
}

SDL_Texture* Drawer::textureOf(Image& img) {
    // Only software images get here with a surface and no texture. If creation fails the pointer
    // stays null and the next call tries again.
    if (!img.texture && img.surface) {
        img.texture = SDL_CreateTextureFromSurface(renderer_, img.surface);
        if (img.texture) SDL_SetTextureScaleMode(img.texture, SDL_ScaleModeNearest);
    }
    return img.texture;
}

SDL_Surface* Drawer::blitOf(Image& img) {
    // Images held only as textures have nothing to blit, and copy then takes its renderer path.
    if (!img.surface) return nullptr;
    // Opaque pictures are copied as they are, and large ones blended as they are (only the part
    // on screen is touched); small translucent ones blit from a run-length encoded copy.
    if (img.opaque || long(img.w) * long(img.h) >= kCacheMinPixels) {
        SDL_SetSurfaceBlendMode(img.surface, img.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return img.surface;
    }
    // The encoded copy is a separate surface because the plain pixels of img.surface are still
    // read by resized and textureOf.
    if (!img.blit) {
        img.blit = SDL_ConvertSurfaceFormat(img.surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (img.blit) {
            SDL_SetSurfaceBlendMode(img.blit, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceRLE(img.blit, 1);
        }
    }
    return img.blit;
}

void Drawer::freeImage(Image& img) {
    if (img.texture) SDL_DestroyTexture(img.texture);
    // This surface may have come from readDecodedPicture, so it goes back through the picture
    // cache's own function; the blit copy is an ordinary SDL surface.
    freePictureSurface(img.surface);
    if (img.blit) SDL_FreeSurface(img.blit);
    img.texture = nullptr;
    img.surface = nullptr;
    img.blit = nullptr;
}

namespace {
/// A decoded picture within the bounds a texture can have; anything else is freed.
SDL_Surface* bounded(SDL_Surface* s) {
    if (s && (s->w > eng::kMaxPictureSide || s->h > eng::kMaxPictureSide)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}
}  // namespace

SDL_Surface* Drawer::loadPicture(const std::string& path, int& opaque) {
    // Stays at -1, not known, unless a kept copy or the scan below settles it; makeImage then does
    // the scan itself.
    opaque = -1;
    // Only a sound PNG or JPEG header of a size a texture can have is handed to the decoder.
    int w = 0, h = 0;
    if (!eng::readImageFileSize(path, w, h)) return nullptr;
    if (isFile(path)) {
        bool keptOpaque = false;
        if (SDL_Surface* kept = readDecodedPicture(pictureCacheDir_, path, keptOpaque)) {
            opaque = keptOpaque ? 1 : 0;
            return kept;
        }
        SDL_Surface* s = bounded(IMG_Load(path.c_str()));
        // From 262144 pixels up, the picture is converted before it is stored, so the kept copy
        // needs no further conversion and carries its opacity, sparing later loads both the
        // decoding and the scan.
        if (s && !pictureCacheDir_.empty() && long(s->w) * long(s->h) >= kCacheMinPixels) {
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
                SDL_FreeSurface(s);
                s = argb;
                opaque = allOpaque(s) ? 1 : 0;
                writeDecodedPicture(pictureCacheDir_, path, s, opaque == 1);
            }
        }
        return s;
    }
    if (path.empty()) return nullptr;
    // Pictures that exist only as bytes in the file layer (virtual files).
    const std::vector<uint8_t> bytes = eng::FileUtils::getInstance()->getDataFromFile(path);
    // SDL reads straight from `bytes`, which therefore has to live until decoding ends. The final
    // 1 has SDL_image close the stream.
    return bytes.empty() ? nullptr : bounded(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1));
}

Drawer::Image& Drawer::picture(const std::string& path) {
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return it->second;
    int opaque = -1;
    Image img = makeImage(loadPicture(path, opaque), true, opaque);
    if (!img.texture && !img.surface)
        eng::log("runner: picture \"%s\" could not be loaded, it is not drawn", path.c_str());
    else
        picturePixels_ += size_t(img.w) * size_t(img.h);
    // A failed load is stored as an empty image, so it is logged once and not tried again at each
    // draw.
    return pictures_.emplace(path, img).first->second;
}

Drawer::Image* Drawer::resized(const Image& img, const SDL_Rect& src, int w, int h, bool flipX, bool flipY) {
    // The sides are checked before the area. The pixel limit is 4194304, so 2048 x 2048 still
    // passes and 2049 x 2048 does not; callers draw by another route on null.
    if (!img.surface || w <= 0 || h <= 0 || w > 8192 || h > 8192 || long(w) * long(h) > kMaxScaledPixels)
        return nullptr;
    // The key holds whatever shapes the pixels: image 7, its source rect 0,0,64,64 halved and
    // unflipped, is "7,0,0,64,64,32,32,0,0". Colour and blend are left out because copy applies
    // them when drawing.
    std::string key = std::to_string(img.id);
    for (int v : {src.x, src.y, src.w, src.h, w, h, int(flipX), int(flipY)}) {
        key += ',';
        key += std::to_string(v);
    }
    auto it = scaled_.find(key);
    if (it != scaled_.end()) {
        it->second.usedFrame = frame_;
        return it->second.surface ? &it->second : nullptr;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_NONE);
    SDL_Rect from = src;
    if (from.w == w && from.h == h) {
        // With blending off, alpha is copied as it is; blending onto the empty surface would
        // change translucent pixels.
        SDL_SetSurfaceBlendMode(img.surface, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(img.surface, &from, out, nullptr);
    } else if (SDL_SoftStretchLinear(img.surface, &from, out, nullptr) != 0) {
        // The linear stretch failed, so SDL's ordinary scaled blit stands in, again with blending
        // off to carry alpha over.
        SDL_SetSurfaceBlendMode(img.surface, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(img.surface, &from, out, nullptr);
    }
    if (flipX || flipY) mirror(out, flipX, flipY);
    Image copyImg;
    copyImg.w = w;
    copyImg.h = h;
    copyImg.id = nextId_++;
    // Stretching opaque pixels leaves them opaque, so the source's answer holds without another
    // scan.
    copyImg.opaque = img.opaque;
    copyImg.surface = out;  // the texture or the blit copy follows at the first draw
    copyImg.usedFrame = frame_;
    // Has to match the subtraction in evict, or the budget would drift.
    scaledPixels_ += size_t(w) * size_t(h);
    return &scaled_.emplace(std::move(key), copyImg).first->second;
}

void Drawer::evict() {
    // Past the limit, whatever this frame did not use goes in one sweep. Images in use stay even
    // above it: a frame that shows 600 different lines keeps all 600 rather than rendering them
    // again next time.
    if (texts_.size() > kTextCacheLimit) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (it->second.usedFrame != frame_) {
                freeImage(it->second);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (scaledPixels_ > kScaledPixelBudget || scaled_.size() > kScaledCountLimit) {
        for (auto it = scaled_.begin(); it != scaled_.end();) {
            if (it->second.usedFrame != frame_) {
                // Done before the erase, which takes the stored size with it.
                scaledPixels_ -= size_t(it->second.w) * size_t(it->second.h);
                freeImage(it->second);
                it = scaled_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// ---------------------------------------------------------------- quads and meshes

void Drawer::copy(Image& img, const SDL_Rect* src, const SDL_FRect& dst, double angle, Color4B color,
                  eng::Blend blend, SDL_RendererFlip flip) {
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (blend == eng::Blend::Additive) {
        mode = SDL_BLENDMODE_ADD;
    } else if (img.opaque && color.a == 255 && angle == 0) {
        mode = SDL_BLENDMODE_NONE;  // nothing shows through: a plain copy is exact and fast
    }
    const bool plain = angle == 0 && flip == SDL_FLIP_NONE && blend == eng::Blend::Normal;
    SDL_Rect from = src ? *src : SDL_Rect{0, 0, img.w, img.h};
    SDL_Rect to{saturate(dst.x), saturate(dst.y), saturate(dst.w), saturate(dst.h)};
    // A straight blit copies pixels one to one: only for a quad drawn at the picture's own size.
    const bool sameSize = from.w == to.w && from.h == to.h;
    // The blit applies no tint, fade, turn, flip or additive blending, so a quad that needs one of
    // them goes through the texture below.
    if (target_ && plain && sameSize && color == Color4B(255, 255, 255, 255)) {
        if (SDL_Surface* b = blitOf(img)) {
            SDL_RenderFlush(renderer_);  // what the renderer has queued lands first
            clipTarget();
            SDL_BlitSurface(b, &from, target_, &to);
            return;
        }
    }
    SDL_Texture* tex = textureOf(img);
    if (!tex) return;
    SDL_SetTextureBlendMode(tex, mode);
    SDL_SetTextureColorMod(tex, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(tex, color.a);
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        // The axis-aligned path in drawImage passes whole pixels, so truncation loses nothing
        // there; turned quads keep their fractions in the other branch.
        const SDL_Rect d{saturate(dst.x), saturate(dst.y), saturate(dst.w), saturate(dst.h)};
        SDL_RenderCopy(renderer_, tex, src, &d);
    } else {
        SDL_RenderCopyExF(renderer_, tex, src, &dst, angle, nullptr, flip);
    }
}

void Drawer::drawImage(Image& img, const Rect& local, const Rect& uv, bool flipX, bool flipY, Color4B color,
                       eng::Blend blend, const Affine& m) {
    if (color.a == 0 || (!img.texture && !img.surface)) return;
    if (software_ && img.surface) {
        // The software renderer blits whole rects fast but fills triangles slowly: an axis-aligned
        // quad is copied, a turned one without shear is copied turned, from a copy resized once.
        const SDL_Rect src = texelRect(uv, img.w, img.h);
        // A uv rect narrower than half a texel can round to nothing, and then there is no source
        // to copy.
        if (src.w <= 0 || src.h <= 0) return;
        if (axisAligned(m)) {
            const Vec2 p0 = m.apply({local.minX(), local.minY()}), p1 = m.apply({local.maxX(), local.maxY()});
            const int x0 = toPx(std::min(p0.x, p1.x)), x1 = toPx(std::max(p0.x, p1.x));
            const int y0 = toPx(std::min(p0.y, p1.y)), y1 = toPx(std::max(p0.y, p1.y));
            if (x1 <= x0 || y1 <= y0) return;
            const int w = x1 - x0, h = y1 - y0;
            // Local y runs up, picture rows run down: an unmirrored quad has m.d < 0.
            const bool fx = (m.a < 0) != flipX, fy = (m.d > 0) != flipY;
            const SDL_FRect dst{float(x0), float(y0), float(w), float(h)};
            // At the picture's own size the original serves directly, without an entry in the
            // resized cache.
            if (w == src.w && h == src.h && !fx && !fy) {
                copy(img, &src, dst, 0, color, blend);
            } else if (Image* r = resized(img, src, w, h, fx, fy)) {
                copy(*r, nullptr, dst, 0, color, blend);
            } else {
                // No resized copy could be made, for instance above the pixel limit, so SDL scales
                // and flips while drawing.
                const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
                copy(img, &src, dst, 0, color, blend, SDL_RendererFlip(flip));
            }
            return;
        }
        // Picture space (x right, y down) -> pixels is [a -c; b -d]; without shear its columns are
        // orthogonal: a turn of the scaled picture, mirrored when the determinant is negative.
        const float l1 = std::hypot(m.a, m.b), l2 = std::hypot(m.c, m.d);
        // The dot product over both lengths is the cosine between the sides. Anything beyond
        // 0.0001 counts as shear, which a turned rect cannot show, and goes on to drawGeometry.
        if (l1 > 0 && l2 > 0 && std::fabs(m.a * m.c + m.b * m.d) <= 1e-4f * l1 * l2) {
            // The determinant of the picture-space matrix is b*c - a*d, so it is negative exactly
            // when this expression is positive.
            const bool mirrored = m.a * m.d - m.b * m.c > 0;
            const int w = toPx(l1 * local.size.width), h = toPx(l2 * local.size.height);
            if (w <= 0 || h <= 0) return;
            // A mirrored map equals a turn of the picture flipped top to bottom, so the mirroring
            // toggles flipY and the turn alone is left for copy.
            if (Image* r = resized(img, src, w, h, flipX, flipY != mirrored)) {
                const Vec2 c = m.apply({local.midX(), local.midY()});
                // Pixel y runs down and SDL turns clockwise, so the signs agree: a = 0 and b = 1
                // gives 90 degrees, with the picture's right side pointing down.
                const double angle = std::atan2(double(m.b), double(m.a)) * 180.0 / M_PI;
                // Without a pivot SDL turns about the centre of the rect, so the rect is centred
                // on the transformed midpoint.
                copy(*r, nullptr, SDL_FRect{c.x - float(w) / 2, c.y - float(h) / 2, float(w), float(h)}, angle,
                     color, blend);
                return;
            }
        }
    }
    // Reached by images held as textures, by sheared quads and by turned ones that could not be
    // resized.
    if (SDL_Texture* tex = textureOf(img)) drawGeometry(tex, local, uv, flipX, flipY, color, blend, m);
}

void Drawer::drawGeometry(SDL_Texture* tex, const Rect& r, const Rect& uv, bool flipX, bool flipY, Color4B color,
                          eng::Blend blend, const Affine& m) {
    float u0 = uv.minX(), u1 = uv.maxX();
    // The local rect's bottom edge shows the bottom of the source rect (uv y runs down).
    float vBottom = uv.maxY(), vTop = uv.minY();
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vBottom, vTop);
    const SDL_Color c = sdlColor(color);
    SDL_Vertex corner[4] = {
        {{0, 0}, c, {u0, vBottom}},
        {{0, 0}, c, {u1, vBottom}},
        {{0, 0}, c, {u1, vTop}},
        {{0, 0}, c, {u0, vTop}},
    };
    const Vec2 local[4] = {{r.minX(), r.minY()}, {r.maxX(), r.minY()}, {r.maxX(), r.maxY()}, {r.minX(), r.maxY()}};
    int first = 0;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = m.apply(local[i]);
        corner[i].position = SDL_FPoint{p.x, p.y};
        // The smallest x + y marks the top-left corner of an axis-aligned quad.
        if (p.x + p.y < corner[first].position.x + corner[first].position.y) first = i;
    }
    // Starting at the top-left corner lets SDL recognise an axis-aligned quad as a rect copy.
    SDL_Vertex v[4];
    // Rotating the list keeps the corners in order around the quad, so the same indices still give
    // two triangles. With first = 3 the order is 3, 0, 1, 2.
    for (int i = 0; i < 4; ++i) v[i] = corner[(first + i) % 4];
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    const SDL_BlendMode mode = blend == eng::Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
        // Clears the tint copy may have left on this texture; the vertices already carry the
        // colour, and it would be multiplied in twice.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

void Drawer::drawQuad(const eng::QuadCmd& q, const Affine& m) {
    // A map that cannot be inverted has squashed the quad to a line or a point, which covers
    // nothing.
    if (!m.invertible() || q.color.a == 0) return;
    if (!q.texture.empty()) {
        drawImage(picture(q.texture), q.rect, q.uv, q.flipX, q.flipY, q.color, q.blend, m);  // missing: nothing
        return;
    }
    if (axisAligned(m)) {
        const Vec2 p0 = m.apply({q.rect.minX(), q.rect.minY()}), p1 = m.apply({q.rect.maxX(), q.rect.maxY()});
        const int x0 = toPx(std::min(p0.x, p1.x)), x1 = toPx(std::max(p0.x, p1.x));
        const int y0 = toPx(std::min(p0.y, p1.y)), y1 = toPx(std::max(p0.y, p1.y));
        if (x1 <= x0 || y1 <= y0) return;
        const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
        SDL_BlendMode mode = q.blend == eng::Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        // A fully opaque fill replaces what is below, so blending would only cost time.
        if (q.blend == eng::Blend::Normal && q.color.a == 255) mode = SDL_BLENDMODE_NONE;
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
        SDL_RenderFillRect(renderer_, &rect);
        return;
    }
    drawGeometry(nullptr, q.rect, q.uv, false, false, q.color, q.blend, m);
}

void Drawer::drawMesh(const eng::DrawCommand& cmd, const Affine& m) {
    const eng::QuadCmd& q = cmd.quad;
    // An incomplete last triangle is dropped: 8 vertices give n = 6.
    const size_t n = cmd.vertices.size() - cmd.vertices.size() % 3;
    if (n == 0 || q.color.a == 0 || !m.invertible()) return;
    SDL_Texture* tex = nullptr;
    if (!q.texture.empty()) {
        tex = textureOf(picture(q.texture));
        if (!tex) return;
    }
    const SDL_Color c = sdlColor(q.color);
    std::vector<SDL_Vertex> v(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = m.apply(cmd.vertices[i]);
        // A uv list shorter than the vertex list is not read past its end; the rest use a default
        // Vec2.
        const Vec2 uv = i < cmd.uvs.size() ? cmd.uvs[i] : Vec2();
        v[i] = SDL_Vertex{{p.x, p.y}, c, {uv.x, uv.y}};
    }
    const SDL_BlendMode mode = q.blend == eng::Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    // Without indices each run of three vertices is one triangle, which is why n is a multiple of
    // 3.
    SDL_RenderGeometry(renderer_, tex, v.data(), int(n), nullptr, 0);
}

// ---------------------------------------------------------------- clipping

void Drawer::beginClip(const eng::DrawCommand& cmd, const Affine& designToPixel) {
    // Clipping uses the renderer's one axis-aligned clip rect. A stencil of one unrotated quad is
    // exact; several quads or a rotated one clip to the bounding rect of their union. An inverted
    // stencil ("show outside") is drawn by drawOutside; one without quads clips nothing.
    SDL_Rect rect{0, 0, -1, -1};
    // A negative width means no clip, unlike a width of 0, which hides everything. A nested clip
    // starts from the one around it and can only shrink it.
    if (!clips_.empty()) rect = clips_.back();
    SDL_Rect stencil;
    if (!cmd.inverted && boundsOf(cmd.stencil, designToPixel, stencil)) {
        if (rect.w < 0) {
            rect = stencil;
        } else if (!SDL_IntersectRect(&rect, &stencil, &rect)) {
            rect = SDL_Rect{0, 0, 0, 0};
        }
    }
    // Pushed even when the stencil changes nothing, so that endClip has an entry to remove for
    // this ClipBegin.
    clips_.push_back(rect);
    applyClip();
}

size_t Drawer::drawOutside(const std::vector<eng::DrawCommand>& commands, size_t at, size_t end, const Affine& designToPixel) {
    // The commands up to the matching ClipEnd.
    size_t close = at + 1;
    // A nested ClipBegin raises the depth to 2 and its ClipEnd brings it back to 1, so the search
    // stops only at the partner of `at`, or at `end` if there is none.
    for (int depth = 1; close < end; ++close) {
        const auto kind = commands[close].kind;
        if (kind == eng::DrawCommand::Kind::ClipBegin) ++depth;
        if (kind == eng::DrawCommand::Kind::ClipEnd && --depth == 0) break;
    }
    // The area in force (the open clip, else the whole target) less the stencil quads' rects,
    // cut into disjoint rects along every rect's edges; the commands draw once into each.
    SDL_Rect outer{0, 0, 0, 0};
    if (!clips_.empty() && clips_.back().w >= 0) outer = clips_.back();
    else SDL_GetRendererOutputSize(renderer_, &outer.w, &outer.h);
    std::vector<SDL_Rect> holes;
    for (const eng::QuadCmd& q : commands[at].stencil) {
        SDL_Rect r;
        // Each quad gets a rect of its own, where beginClip takes one around them all, so gaps
        // between the quads still show. Cutting to the outer area keeps the edges below from
        // reaching outside it.
        if (boundsOf({q}, designToPixel, r) && SDL_IntersectRect(&r, &outer, &r)) holes.push_back(r);
    }
    std::vector<int> xs{outer.x, outer.x + outer.w}, ys{outer.y, outer.y + outer.h};
    for (const SDL_Rect& h : holes) {
        xs.insert(xs.end(), {h.x, h.x + h.w});
        ys.insert(ys.end(), {h.y, h.y + h.h});
    }
    for (auto* v : {&xs, &ys}) {
        std::sort(v->begin(), v->end());
        // Removing repeated edges rules out cells of zero width or height.
        v->erase(std::unique(v->begin(), v->end()), v->end());
    }
    // In a 100 x 100 area with a 20 x 20 hole at (40, 40), the edges 0, 40, 60, 100 make nine
    // cells. The hole takes the middle one and the other eight join into four pieces: the top
    // band, left, right and the bottom band.
    std::vector<SDL_Rect> pieces;
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            // Cuts run along every hole's edges, so a cell lies wholly inside or wholly outside
            // each hole and one point can decide for it.
            const SDL_Point mid{(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2};
            const bool covered = std::any_of(holes.begin(), holes.end(), [&](const SDL_Rect& h) { return SDL_PointInRect(&mid, &h); });
            if (covered) continue;
            const SDL_Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Cells side by side in one band join.
            if (!pieces.empty() && pieces.back().y == cell.y && pieces.back().x + pieces.back().w == cell.x)
                pieces.back().w += cell.w;
            else
                pieces.push_back(cell);
        }
    }
    for (const SDL_Rect& piece : pieces) {
        clips_.push_back(piece);
        applyClip();
        // Clips inside the group stack on top of the piece. The pieces do not overlap, so
        // translucent content is blended once per pixel; with no pieces nothing is drawn.
        drawCommands(commands, at + 1, close, designToPixel);
        clips_.pop_back();
    }
    // The renderer still has the last piece set, so the surrounding clip is put back.
    applyClip();
    return close;
}

void Drawer::endClip() {
    // A ClipEnd without a partner finds the stack empty and leaves drawing unclipped.
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void Drawer::clipTarget() {
    // Surfaces and the renderer keep separate clips, so a direct blit has to set the current one
    // on the target itself.
    if (clips_.empty() || clips_.back().w < 0) {
        SDL_SetClipRect(target_, nullptr);
    } else {
        SDL_SetClipRect(target_, &clips_.back());  // an empty rect clips everything
    }
}

void Drawer::applyClip() {
    if (clips_.empty() || clips_.back().w < 0) {
        SDL_RenderSetClipRect(renderer_, nullptr);
    } else if (clips_.back().w == 0 || clips_.back().h == 0) {
        // An empty clip rect means "no clip" to SDL: clip to a pixel outside the target instead.
        const SDL_Rect outside{-2, -2, 1, 1};
        SDL_RenderSetClipRect(renderer_, &outside);
    } else {
        SDL_RenderSetClipRect(renderer_, &clips_.back());
    }
}

// ---------------------------------------------------------------- text

std::string Drawer::resolveFont(const std::string& requested) {
    // Answers are remembered per requested name, fallbacks included, so the disk is asked once for
    // each font.
    auto it = fontPaths_.find(requested);
    if (it != fontPaths_.end()) return it->second;
    std::string path = requested;
    if (requested.empty()) {
        path = fallbackFont_;
    } else if (!isFile(path)) {
        if (loggedFonts_.insert(requested).second)
            eng::log("runner: font \"%s\" not found, using DejaVu Sans", requested.c_str());
        path = fallbackFont_;
    }
    fontPaths_[requested] = path;
    return path;
}

TTF_Font* Drawer::font(const std::string& path, int pixelSize, int outline) {
    // The outline belongs in the key because it is set on the font object; a shared one would
    // outline plain text as well.
    const auto key = std::make_tuple(path, pixelSize, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f && path != fallbackFont_) {
        // The suffix keeps this message apart from the "not found" one for the same name, as both
        // use one set to log once.
        if (loggedFonts_.insert(path + "#open").second)
            eng::log("runner: font \"%s\" could not be opened (%s), using DejaVu Sans", path.c_str(), TTF_GetError());
        f = TTF_OpenFont(fallbackFont_.c_str(), pixelSize);
    }
    if (!f) {
        if (loggedFonts_.insert(fallbackFont_ + "#open").second)
            eng::log("runner: no font could be opened (%s), text is not drawn", TTF_GetError());
    } else if (outline > 0) {
        TTF_SetFontOutline(f, outline);
    }
    // A null is stored as well, so a font that fails is not reopened for each line; the destructor
    // skips it.
    fonts_.emplace(key, f);
    return f;
}

Drawer::Image* Drawer::textImage(const std::string& fontPath, int pixelSize, int outline,
                                       const std::string& line) {
    if (line.empty()) return nullptr;
    std::string key = fontPath;
    for (int v : {pixelSize, outline}) {
        key += '\x1f';
        key += std::to_string(v);
    }
    key += '\x1f';
    // The line goes last, so nothing in the text can be mistaken for the fields before it.
    key += line;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.usedFrame = frame_;
        return it->second.texture || it->second.surface ? &it->second : nullptr;
    }
    Image img;
    // Rendered in white, so the tint given at draw time sets the colour and one image serves both
    // shadow and fill.
    if (TTF_Font* f = font(fontPath, pixelSize, outline))
        img = makeImage(TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255}), true);
    img.usedFrame = frame_;
    // Failures are stored too and give null until evict removes them.
    auto& stored = texts_.emplace(std::move(key), img).first->second;
    return stored.texture || stored.surface ? &stored : nullptr;
}

void Drawer::drawText(const eng::DrawCommand& cmd, const Affine& m) {
    if (!ttfReady_ || cmd.text.empty() || cmd.quad.color.a == 0 || !m.invertible()) return;
    // The negated test also catches NaN, which fails every comparison.
    if (!(cmd.fontSize > 0) || !std::isfinite(cmd.fontSize)) return;
    // Glyphs are rendered at the size they appear on screen (to the nearest pixel size), and each
    // texture pixel covers one screen pixel, so unturned text is copied without resizing.
    const float pixelsPerUnit = std::sqrt(std::fabs(m.determinant()));
    // A font size of 20 at 1.5 pixels per unit is opened at 30. The root of the determinant
    // averages unequal x and y scales.
    const int px = std::clamp(toPx(cmd.fontSize * pixelsPerUnit), 1, 512);
    const float unitsPerPixel = 1 / pixelsPerUnit;
    const std::string path = resolveFont(cmd.font);
    TTF_Font* measure = font(path, px, 0);
    if (!measure) return;

    const Rect& box = cmd.quad.rect;
    const std::vector<std::string> given = splitLines(cmd.text);
    // Only a label with its own box width wraps, at that width.
    const int wrapWidth = cmd.wrap && box.size.width > 0 ? saturate(std::floor(box.size.width / unitsPerPixel)) : 0;
    std::vector<std::string> lines;
    // Measured with the plain font at its final pixel size, so a box of 300 units at 1.5 pixels
    // per unit breaks at 450.
    for (const std::string& l : given) wrapLine(measure, l, wrapWidth, lines);

    const float lineHeight = cmd.lineHeight > 0 ? cmd.lineHeight : cmd.fontSize * 1.2f;
    const float total = lineHeight * float(lines.size());
    float top = box.maxY();
    // y runs up and lines go down from `top`. Three lines of 20 centred in a box from 0 to 100
    // start at 50 + 30 = 80.
    if (cmd.vAlign == eng::VAlign::Center) top = box.midY() + total / 2;
    if (cmd.vAlign == eng::VAlign::Bottom) top = box.minY() + total;

    // At least one pixel wide, so a thin outline does not vanish when the view is scaled down.
    const int outline = cmd.outlineWidth > 0 && cmd.outlineColor.a > 0
                            ? std::max(1, toPx(cmd.outlineWidth / unitsPerPixel))
                            : 0;
    const int glow = cmd.glow && cmd.glowColor.a > 0 ? std::max(1, toPx(3 / unitsPerPixel)) : 0;
    const Color4B fill = cmd.quad.color;
    const eng::Blend blend = cmd.quad.blend;
    const Rect full(0, 0, 1, 1);

    for (size_t i = 0; i < lines.size(); ++i) {
        Image* img = textImage(path, px, 0, lines[i]);
        // An empty line has no image but keeps its slot, because slotTop goes by the index.
        if (!img) continue;
        const float w = float(img->w) * unitsPerPixel, h = float(img->h) * unitsPerPixel;
        float x = box.minX();
        if (cmd.hAlign == eng::HAlign::Center) x = box.midX() - w / 2;
        if (cmd.hAlign == eng::HAlign::Right) x = box.maxX() - w;
        const float slotTop = top - lineHeight * float(i);
        // The lower edge of the image, placed so that the line is centred in its slot.
        const float y = slotTop - lineHeight / 2 - h / 2;

        if (cmd.shadow) {
            const Rect shadowRect(x + cmd.shadowOffset.x, y + cmd.shadowOffset.y, w, h);
            drawImage(*img, shadowRect, full, false, false, withAlpha(cmd.shadowColor, fill.a), blend, m);
        }
        // Painted from back to front: shadow, glow, outline, then the fill, with the first three
        // fading along with the fill's alpha.
        for (auto [width, color] : {std::make_pair(glow, cmd.glowColor), std::make_pair(outline, cmd.outlineColor)}) {
            if (width <= 0) continue;
            Image* ring = textImage(path, px, width, lines[i]);
            if (!ring) continue;
            // An outline adds `width` pixels on each side, so the ring starts that far left and
            // below to stay centred on the fill.
            const float o = float(width) * unitsPerPixel;
            const Rect ringRect(x - o, y - o, float(ring->w) * unitsPerPixel, float(ring->h) * unitsPerPixel);
            drawImage(*ring, ringRect, full, false, false, withAlpha(color, fill.a), blend, m);
        }
        drawImage(*img, Rect(x, y, w, h), full, false, false, fill, blend, m);
    }
}

}  // namespace runner
