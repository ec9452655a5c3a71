/*
 * Supplies textures by name and draws pictures as textured quads, one for Sprite and nine for
 * Scale9Sprite. TextureCache keeps one Texture per resolved path or given key and holds a
 * reference to it until it is removed or the cache is cleared. For a picture set by name, the size
 * table goes before the file's own size, so a sprite can take up its space and be drawn even
 * without a texture. A name found in neither place leaves the node empty and is logged once until
 * the notes are cleared.
 */
#include "engine/sprite.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <utility>

#include "asset_notes.h"
#include "engine/files.h"
#include "engine/image_info.h"
#include "engine/log.h"

namespace eng {

// ---------------------------------------------------------------- missing-asset notes

namespace detail {
namespace {
// Guards the set that notes() returns; firstMissingNote and clearMissingNotes touch it only with
// the lock held.
std::mutex notesMutex;
std::set<std::pair<std::string, std::string>>& notes() {
    static std::set<std::pair<std::string, std::string>> n;
    return n;
}
}  // namespace

bool firstMissingNote(const char* kind, const std::string& name) {
    std::lock_guard<std::mutex> lock(notesMutex);
    return notes().emplace(kind, name).second;
}

void clearMissingNotes() {
    std::lock_guard<std::mutex> lock(notesMutex);
    notes().clear();
}
}  // namespace detail

namespace {
/// The size a picture of this name shows at: the size table, else the texture's header size.
Size pictureSizeOf(const std::string& name, const Texture* texture) {
    Size s;
    if (PictureSizes::find(name, s)) return s;
    return texture ? texture->getContentSize() : Size();
}

bool knownByTable(const std::string& name) {
    Size s;
    return PictureSizes::find(name, s);
}

void noteMissing(const char* who, const std::string& name) {
    // Both sprite classes use the kind "picture", so a name missing in both is logged once, under
    // the class that met it first.
    if (detail::firstMissingNote("picture", name))
        log("%s: picture \"%s\" not found, its node stays empty", who, name.c_str());
}
}  // namespace

// ---------------------------------------------------------------- texture cache

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

TextureCache::~TextureCache() {
    for (auto& [key, t] : textures_) t->release();
}

Texture* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) return nullptr;
    // Looked up by full path, so two names that resolve to the same file share one texture.
    if (Texture* t = getTextureForKey(path)) return t;
    // The header size of the file itself; a size-table entry applies per requested name (Sprite).
    auto* t = new Texture(path, pictureSizeFor(path));
    textures_.emplace(path, t);
    return t;
}

Texture* TextureCache::addImageFromBytes(const std::string& key, const std::vector<uint8_t>& bytes) {
    return addImageFromBytes(key, bytes.data(), bytes.size());
}

Texture* TextureCache::addImageFromBytes(const std::string& key, const uint8_t* data, size_t size) {
    // A key already in use wins: new bytes for it are not read until removeTextureForKey or clear
    // has freed it.
    if (Texture* t = getTextureForKey(key)) return t;
    int w = 0, h = 0;
    if (!readImageSize(data, size, w, h)) {
        log("TextureCache: the bytes for \"%s\" are no readable PNG or JPEG of at most %dx%d", key.c_str(),
            kMaxPictureSide, kMaxPictureSide);
        return nullptr;
    }
    // Only the size is taken from the bytes, and the key serves as the texture's path.
    auto* t = new Texture(key, Size(float(w), float(h)));
    textures_.emplace(key, t);
    return t;
}

Texture* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) return;
    Texture* t = it->second;
    textures_.erase(it);
    t->release();
}

void TextureCache::clear() {
    // The map is emptied before the releases, so it holds no pointer to a texture that may already
    // be gone.
    auto all = std::move(textures_);
    textures_.clear();
    for (auto& [key, t] : all) t->release();
    // With the notes gone, a picture that is still missing is logged again.
    detail::clearMissingNotes();
}

// ---------------------------------------------------------------- sprite

Sprite* Sprite::create() { return createWith<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    s->initWithTexture(texture);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    Sprite* s = createWithTexture(texture);
    // Has to come after createWithTexture, which sets the rect to the whole picture.
    s->setTextureRect(rect);
    return s;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // Named with its class, so that a subclass's own init is not run from here.
    if (!Sprite::init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!Sprite::init()) return false;
    setTexture(texture);
    return true;
}

// The table's size is used even when the file was found. A name known to the table alone is not
// logged and keeps its size; drawTextureName then passes on the name in place of a path.
void Sprite::setTexture(const std::string& file) {
    Texture* t = TextureCache::getInstance()->addImage(file);
    if (!t && !knownByTable(file)) noteMissing("Sprite", file);
    applyPicture(file, t, pictureSizeOf(file, t));
}

void Sprite::setTexture(Texture* texture) {
    if (!texture) {
        applyPicture(std::string(), nullptr, Size());
        return;
    }
    // The size table is not asked here; the texture's own size counts.
    applyPicture(texture->getPath(), texture, texture->getContentSize());
}

void Sprite::applyPicture(const std::string& name, Texture* texture, Size pictureSize) {
    fileName_ = name;
    texture_ = texture;
    pictureSize_ = pictureSize;
    // Back to the whole picture, so a rect set for the old one does not carry over. The node's
    // content size is replaced as well.
    textureRect_ = Rect(0, 0, pictureSize.width, pictureSize.height);
    setContentSize(pictureSize);
}

std::string Sprite::getTexturePath() const { return texture_ ? texture_->getPath() : std::string(); }

void Sprite::setTextureRect(const Rect& rect) {
    // pictureSize_ stays as it was, because getUvRect divides by it.
    textureRect_ = rect;
    setContentSize(rect.size);
}

Rect Sprite::getUvRect() const {
    if (pictureSize_.width <= 0 || pictureSize_.height <= 0) return Rect(0, 0, 1, 1);
    // With a 200x100 picture, the rect (50, 0, 100, 50) becomes (0.25, 0, 0.5, 0.5).
    return Rect(textureRect_.origin.x / pictureSize_.width, textureRect_.origin.y / pictureSize_.height,
                textureRect_.size.width / pictureSize_.width, textureRect_.size.height / pictureSize_.height);
}

bool Sprite::hasPicture() const {
    return texture_ || (pictureSize_.width > 0 && pictureSize_.height > 0);
}

std::string Sprite::drawTextureName() const {
    if (texture_) return texture_->getPath();
    return hasPicture() ? fileName_ : std::string();
}

std::string Sprite::describe() const {
    if (fileName_.empty()) return texture_ ? texture_->getPath() : "(no picture)";
    if (texture_) return fileName_;
    return fileName_ + (hasPicture() ? " (size table)" : " (missing)");
}

void Sprite::draw(DisplayList& list, const Affine& toWorld, Color4B displayed) {
    std::string texture = drawTextureName();
    if (texture.empty()) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Quad;
    cmd.node = this;
    cmd.quad.transform = toWorld;
    // The quad spans the content size, not the texture rect, so a later setContentSize stretches
    // the picture.
    cmd.quad.rect = Rect(0, 0, contentSize_.width, contentSize_.height);
    cmd.quad.texture = std::move(texture);
    cmd.quad.uv = getUvRect();
    cmd.quad.color = displayed;
    cmd.quad.blend = blend_;
    cmd.quad.flipX = flipX_;
    cmd.quad.flipY = flipY_;
    list.commands.push_back(std::move(cmd));
}

// ---------------------------------------------------------------- 9-slice sprite

Scale9Sprite* Scale9Sprite::create() { return createWith<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(file, Rect()); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    s->initWithFile(file, capInsets);
    s->autorelease();
    return s;
}

bool Scale9Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setIgnoreAnchorPointForPosition(false);
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
    if (!Scale9Sprite::init()) return false;
    fileName_ = file;
    texture_ = TextureCache::getInstance()->addImage(file);
    if (!texture_ && !knownByTable(file)) noteMissing("Scale9Sprite", file);
    pictureSize_ = pictureSizeOf(file, texture_.get());
    setCapInsets(capInsets);
    setContentSize(pictureSize_);
    return true;
}

// Stored as given; getCapInsets cuts them to the picture on each read.
void Scale9Sprite::setCapInsets(const Rect& insets) { insets_ = insets; }

Rect Scale9Sprite::getCapInsets() const {
    float w = pictureSize_.width, h = pictureSize_.height;
    // A default rect means that no insets were chosen and gives equal thirds: a 90x60 picture gets
    // (30, 20, 30, 20).
    if (insets_ == Rect()) return Rect(w / 3, h / 3, w / 3, h / 3);
    // Insets reaching outside the picture are cut to it.
    float x0 = std::clamp(insets_.minX(), 0.0f, w), x1 = std::clamp(insets_.maxX(), x0, w);
    // The far edge is held at or beyond the near one, so insets lying wholly outside give a zero
    // size and not a negative one.
    float y0 = std::clamp(insets_.minY(), 0.0f, h), y1 = std::clamp(insets_.maxY(), y0, h);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

std::string Scale9Sprite::getTexturePath() const { return texture_ ? texture_->getPath() : std::string(); }

std::string Scale9Sprite::describe() const {
    if (texture_) return fileName_;
    bool known = pictureSize_.width > 0 && pictureSize_.height > 0;
    return fileName_ + (known ? " (size table)" : " (missing)");
}

void Scale9Sprite::draw(DisplayList& list, const Affine& toWorld, Color4B displayed) {
    float pw = pictureSize_.width, ph = pictureSize_.height;
    if (pw <= 0 || ph <= 0) return;
    std::string texture = texture_ ? texture_->getPath() : fileName_;
    Rect r = getCapInsets();
    float cw = contentSize_.width, ch = contentSize_.height;
    // Cap sizes in the picture; caps shrink together when the node is smaller than both.
    float left = r.minX(), right = pw - r.maxX(), top = r.minY(), bottom = ph - r.maxY();
    if (left + right > cw && left + right > 0) {
        // A 90-wide picture in thirds has two caps of 30. In a node 40 wide f is 2/3, so both
        // become 20 and the middle column gets no width. Height is handled on its own, with its
        // own factor.
        float f = cw / (left + right);
        left *= f;
        right *= f;
    }
    if (top + bottom > ch && top + bottom > 0) {
        float f = ch / (top + bottom);
        top *= f;
        bottom *= f;
    }
    const float xs[4] = {0, left, cw - right, cw};
    const float ys[4] = {ch, ch - top, bottom, 0};  // local y, top row first
    // Taken from the insets before any shrinking, so a shrunk cap shows its whole corner squeezed,
    // not cut off.
    const float us[4] = {0, r.minX() / pw, r.maxX() / pw, 1};
    const float vs[4] = {0, r.minY() / ph, r.maxY() / ph, 1};  // y down from the picture's top
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Quad;
            cmd.node = this;
            cmd.quad.transform = toWorld;
            // ys falls from row to row while the rect starts at its lower edge, hence ys[row + 1]
            // for the origin. vs rises instead, so the same row pairs the picture's top with the
            // node's top.
            cmd.quad.rect = Rect(xs[col], ys[row + 1], xs[col + 1] - xs[col], ys[row] - ys[row + 1]);
            cmd.quad.texture = texture;
            cmd.quad.uv = Rect(us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]);
            cmd.quad.color = displayed;
            list.commands.push_back(std::move(cmd));
        }
    }
}

}  // namespace eng
