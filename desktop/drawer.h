#pragma once
// Draws the engine's display list with an SDL renderer: textured and plain quads with their full
// affine transform, meshes, text through SDL_ttf, clipping and additive blending.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/director.h"
#include "engine/display.h"

namespace runner {

/// The font every label falls back to when its own TTF is not found.
extern const char* const kFallbackFont;

class Drawer {
public:
    /// `target`: the surface a software renderer draws into. Given, unmodulated pictures are blitted
    /// straight onto it (run-length encoded, so transparent and opaque runs cost little).
    explicit Drawer(SDL_Renderer* renderer, SDL_Surface* target = nullptr, std::string fallbackFont = kFallbackFont);
    ~Drawer();
    Drawer(const Drawer&) = delete;
    Drawer& operator=(const Drawer&) = delete;

    /// Clears the target to black and draws the list as the view maps design units to pixels.
    void drawFrame(const eng::DisplayList& list, const eng::View& view);

    /// Keeps decoded large pictures in this folder, so later runs skip decoding them (a PNG of
    /// 2048x2048 takes tens of milliseconds to inflate); empty (the default) keeps none.
    void setPictureCacheDir(std::string dir) { pictureCacheDir_ = std::move(dir); }

    size_t cachedPictures() const { return pictures_.size(); }
    /// Pixels of the decoded pictures kept.
    size_t cachedPicturePixels() const { return picturePixels_; }
    size_t cachedTexts() const { return texts_.size(); }
    size_t cachedScaledCopies() const { return scaled_.size(); }

private:
    /// A picture, a line of text or a resized copy of one of them.
    struct Image {
        // Software renderers keep the pixels to make resized copies, and make the texture of the
        // picture itself only when it is drawn at its own size. Neither: could not be loaded.
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;
        SDL_Surface* blit = nullptr;  // run-length encoded copy for blits onto the target (made on first use)
        int w = 0, h = 0;
        uint64_t id = 0;
        bool opaque = false;  // every pixel has alpha 255
        uint64_t usedFrame = 0;
    };

    void drawQuad(const eng::QuadCmd& q, const eng::Affine& toPixel);
    void drawMesh(const eng::DrawCommand& cmd, const eng::Affine& toPixel);
    void drawText(const eng::DrawCommand& cmd, const eng::Affine& toPixel);
    void drawCommands(const std::vector<eng::DrawCommand>& commands, size_t begin, size_t end, const eng::Affine& toPixel);
    void beginClip(const eng::DrawCommand& cmd, const eng::Affine& designToPixel);
    /// An inverted clip: draws the commands after `at` up to its ClipEnd outside the stencil quads'
    /// rects (a stencil picture's see-through parts count as covering). Returns the ClipEnd's index.
    size_t drawOutside(const std::vector<eng::DrawCommand>& commands, size_t at, size_t end, const eng::Affine& designToPixel);
    void endClip();
    void applyClip();
    /// Draws the image's uv rect (y down) onto the local rect through `toPixel`, coloured.
    void drawImage(Image& img, const eng::Rect& local, const eng::Rect& uv, bool flipX, bool flipY,
                   eng::Color4B color, eng::Blend blend, const eng::Affine& toPixel);
    void drawGeometry(SDL_Texture* tex, const eng::Rect& local, const eng::Rect& uv, bool flipX, bool flipY,
                      eng::Color4B color, eng::Blend blend, const eng::Affine& toPixel);
    void copy(Image& img, const SDL_Rect* src, const SDL_FRect& dst, double angle, eng::Color4B color,
              eng::Blend blend, SDL_RendererFlip flip = SDL_FLIP_NONE);
    /// The src part of `img` resized to w x h (and mirrored), cached; null when too large to keep.
    Image* resized(const Image& img, const SDL_Rect& src, int w, int h, bool flipX, bool flipY);

    /// Takes the surface. `lazyTexture`: with a software renderer the texture waits for its first use.
    /// `opaque`: 1 or 0 when known, -1 to look at the pixels.
    Image makeImage(SDL_Surface* surface, bool lazyTexture = false, int opaque = -1);
    SDL_Texture* textureOf(Image& img);
    SDL_Surface* blitOf(Image& img);
    void clipTarget();
    void freeImage(Image& img);
    Image& picture(const std::string& path);
    /// The decoded picture (from the picture cache when it holds it); null when there is none.
    /// `opaque` becomes 1 or 0 when the load already knows, else -1.
    SDL_Surface* loadPicture(const std::string& path, int& opaque);
    TTF_Font* font(const std::string& path, int pixelSize, int outline);
    /// White text of one line in the font, cached; null for empty text or a failed render.
    Image* textImage(const std::string& fontPath, int pixelSize, int outline, const std::string& line);
    std::string resolveFont(const std::string& requested);
    void evict();

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    bool software_ = false;
    std::string fallbackFont_;
    std::string pictureCacheDir_;
    std::unordered_map<std::string, Image> pictures_;
    std::unordered_map<std::string, Image> texts_;
    std::unordered_map<std::string, Image> scaled_;
    size_t scaledPixels_ = 0;
    size_t picturePixels_ = 0;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, std::string> fontPaths_;  // requested -> usable file
    std::set<std::string> loggedFonts_;
    std::vector<SDL_Rect> clips_;  // the clip in force at each open ClipBegin (w < 0: none)
    uint64_t frame_ = 0;
    uint64_t nextId_ = 1;
    bool ttfReady_ = false;
};

}  // namespace runner
