#pragma once
// Pictures: textures shared by resolved path, sprites and 9-slice sprites. Sizes come from
// pictureSizeFor (the test size table, then the file header), so no GPU is needed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace eng {

/// A picture known to the engine: its resolved path (or byte key) and its size in pixels.
class Texture : public Ref {
public:
    const std::string& getPath() const { return path_; }
    /// Pixels.
    Size getContentSize() const { return size_; }
    int getPixelsWide() const { return int(size_.width); }
    int getPixelsHigh() const { return int(size_.height); }

private:
    friend class TextureCache;
    Texture(std::string path, Size size) : path_(std::move(path)), size_(size) {}
    std::string path_;
    Size size_;
};

/// Process-wide textures keyed by resolved path; holds a reference to each until cleared.
class TextureCache {
public:
    static TextureCache* getInstance();
    /// The shared texture of a picture found by search (or given by full path); null when no file.
    Texture* addImage(const std::string& name);
    /// A texture of encoded image bytes under `key`; its size comes from the PNG/JPEG header.
    /// Bytes that are no readable PNG or JPEG give null (logged).
    Texture* addImageFromBytes(const std::string& key, const std::vector<uint8_t>& bytes);
    Texture* addImageFromBytes(const std::string& key, const uint8_t* data, size_t size);
    /// The cached texture under a resolved path or byte key; null when absent.
    Texture* getTextureForKey(const std::string& key) const;
    void removeTextureForKey(const std::string& key);
    size_t count() const { return textures_.size(); }
    /// Forgets every texture, and which missing pictures and fonts were already logged (tests).
    void clear();

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

private:
    TextureCache() = default;
    std::unordered_map<std::string, Texture*> textures_;  // retained
};

/// A picture node. A missing file gives an empty sprite (no texture) that keeps the requested
/// name; its size then comes from the size table, else 0 x 0.
class Sprite : public Node {
public:
    /// Empty, with the picture set later.
    static Sprite* create();
    /// From a file name resolved by search, or a full path. Never null.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* texture);
    /// `rect` in picture pixels, y down from the picture's top.
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithTexture(Texture* texture);
    const char* typeName() const override { return "Sprite"; }
    std::string describe() const override;

    /// Replaces the picture; resets the content size and texture rect to the new picture.
    virtual void setTexture(const std::string& file);
    virtual void setTexture(Texture* texture);
    /// The same replacement by picture name.
    void setSpriteFrame(const std::string& file) { setTexture(file); }
    Texture* getTexture() const { return texture_.get(); }
    /// The name the picture was asked for (kept when the file is missing).
    const std::string& getFileName() const { return fileName_; }
    /// The resolved path; empty when there is no picture file.
    std::string getTexturePath() const;
    /// The picture's own size (pixels); 0 x 0 when unknown.
    Size getPictureSize() const { return pictureSize_; }

    /// Part of the picture, in pixels, y down from its top; sets the content size to its size.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }
    /// The texture rect over the picture size (y down), (0, 0, 1, 1) for the whole picture.
    Rect getUvRect() const;

    /// Draw-only mirroring: children and the size are unchanged.
    void setFlippedX(bool on) { flipX_ = on; }
    bool isFlippedX() const { return flipX_; }
    void setFlippedY(bool on) { flipY_ = on; }
    bool isFlippedY() const { return flipY_; }
    void setBlendAdditive(bool on) { blend_ = on ? Blend::Additive : Blend::Normal; }
    bool isBlendAdditive() const { return blend_ == Blend::Additive; }
    Blend getBlend() const { return blend_; }

    /// True when there is something to show: a picture file, or a size-table entry for the name.
    bool hasPicture() const;
    /// The texture name drawers get: the resolved path, or the requested name of a
    /// picture known only from the size table; empty when nothing is shown.
    std::string drawTextureName() const;

    /// One quad of the content rect with the texture rect's uv.
    void draw(DisplayList& list, const Affine& toWorld, Color4B displayed) override;

protected:
    void applyPicture(const std::string& name, Texture* texture, Size pictureSize);

    std::string fileName_;
    Ptr<Texture> texture_;
    Size pictureSize_;
    Rect textureRect_;
    bool flipX_ = false, flipY_ = false;
    Blend blend_ = Blend::Normal;
};

/// A 9-slice picture: corners keep their size, edges stretch along one axis, the centre both.
class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    /// Cap insets default to the centre third of each axis.
    static Scale9Sprite* create(const std::string& file);
    /// `capInsets`: the stretched centre, in picture pixels, y down from the picture's top.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets);

    bool init() override;
    virtual bool initWithFile(const std::string& file, const Rect& capInsets = Rect());
    const char* typeName() const override { return "Scale9Sprite"; }
    std::string describe() const override;

    /// Sets the content size (a missing picture still takes it).
    void setPreferredSize(const Size& s) { setContentSize(s); }
    Size getPreferredSize() const { return contentSize_; }
    /// An empty rect restores the default (the centre third).
    void setCapInsets(const Rect& insets);
    /// The insets in use (the default resolved against the picture).
    Rect getCapInsets() const;
    /// The picture's own size; 0 x 0 when unknown.
    Size getOriginalSize() const { return pictureSize_; }
    const std::string& getFileName() const { return fileName_; }
    std::string getTexturePath() const;
    Texture* getTexture() const { return texture_.get(); }

    /// Nine quads: rows top to bottom, columns left to right (the local rect of each and its uv).
    void draw(DisplayList& list, const Affine& toWorld, Color4B displayed) override;

private:
    std::string fileName_;
    Ptr<Texture> texture_;
    Size pictureSize_;
    Rect insets_;  // empty = default
};

}  // namespace eng
