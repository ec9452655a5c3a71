/*
 * Renders display lists into memory so that a drawing test can read the pixels back. The
 * constructor makes a 32-bit surface, a software renderer that writes into it and a Drawer over
 * both; draw() sends a list through the view, and the readers then look at the surface itself.
 * Check ok() before drawing, because the drawer stays null when SDL could not make the surface or
 * the renderer. The free functions build commands to draw and compare or print the colours read.
 */
#pragma once
// A software SDL target for drawing tests: a surface of the frame size, a renderer, the drawer
// and the view that maps design units onto it.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>

#include "drawer.h"
#include "engine/director.h"

namespace runner::test {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

class SoftwareTarget {
public:
    explicit SoftwareTarget(int w, int h) : view_("test", eng::Size(float(w), float(h))) {
        view_.setDesignResolutionSize(768, 1024);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_) drawer_ = std::make_unique<Drawer>(renderer_, surface_);
    }
    ~SoftwareTarget() {
        // The drawer was built on the renderer and the surface, so it goes first; left to its
        // member destructor it would outlive both.
        drawer_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;

    bool ok() const { return drawer_ != nullptr; }
    void draw(const eng::DisplayList& list) { drawer_->drawFrame(list, view_); }
    Drawer& drawer() { return *drawer_; }
    SDL_Surface* surface() const { return surface_; }
    const eng::View& view() const { return view_; }

    /// Top-left pixel coordinates.
    Rgba at(int x, int y) const { return pixel(surface_, x, y); }
    /// The pixel under a design point.
    Rgba atDesign(float x, float y) const {
        // The casts drop the fraction, so a point at pixel 10.9 reads pixel 10.
        const eng::Vec2 p = view_.designToPixel(eng::Vec2(x, y));
        return at(int(p.x), int(p.y));
    }
    /// Pixels that are not black.
    int litPixels() const {
        int n = 0;
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x) {
                const Rgba c = at(x, y);
                if (c.r + c.g + c.b > 0) ++n;
            }
        return n;
    }

    static Rgba pixel(SDL_Surface* s, int x, int y) {
        // Real channels run from 0 to 255, so -1 marks a read outside the surface.
        if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return {-1, -1, -1, -1};
        Uint32 v = 0;
        SDL_LockSurface(s);
        // Rows start `pitch` bytes apart, which may be more than the width needs. Four bytes are
        // copied whatever the format, so this suits 32-bit surfaces.
        std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                    sizeof v);
        SDL_UnlockSurface(s);
        Uint8 r, g, b, a;
        SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
        return {r, g, b, a};
    }

private:
    eng::View view_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Drawer> drawer_;
};

// Alpha is not compared. With the default tolerance 100 matches 103 but not 104, channel by
// channel.
inline bool near(Rgba a, Rgba b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Rgba c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

/// A quad command: the local rect at `transform`, plain (no texture) unless one is given.
inline eng::DrawCommand quad(eng::Rect rect, eng::Affine transform, eng::Color4B color, std::string texture = {}) {
    eng::DrawCommand cmd;
    cmd.kind = eng::DrawCommand::Kind::Quad;
    cmd.quad.rect = rect;
    cmd.quad.transform = transform;
    cmd.quad.color = color;
    cmd.quad.texture = std::move(texture);
    return cmd;
}

inline eng::Affine translate(float x, float y) { return eng::Affine{1, 0, 0, 1, x, y}; }

}  // namespace runner::test
