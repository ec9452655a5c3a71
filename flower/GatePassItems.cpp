/*
 * Builds two kinds of friend row and fills them from an entry's text. Both setItemInfo methods
 * parse the entry through readEntry, keep its id and name, and hand the frame to framePhoto for
 * the photo. Sizes run from the row inwards: the frame is scaled to the row's height and the
 * name's font to the frame's shown height, so a row needs its content size before its parts are
 * built.
 */
#include "flower/GatePassItems.h"

#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "flower/FriendLists.h"
#include "flower/FlowerLook.h"
#include "flower/FriendPhoto.h"

namespace {
constexpr const char* kFrame = "fb_profile_frame.png";
constexpr const char* kNameFont = flower::kObelix;
const eng::Color4B kNameColour(164, 57, 15, 255);

// The entry is returned even when it is not valid; only the log text differs, and both callers use
// the id and name as they come.
friends::Entry readEntry(const std::string& text) {
    friends::Entry e = friends::parseEntry(text);
    eng::log(e.valid ? "Array length Is 2" : "Array length Is not 2");
    return e;
}

eng::Sprite* scaledFrame(const eng::Node* row, float heightShare) {
    eng::Sprite* frame = eng::Sprite::create(kFrame);
    const float h = frame->getContentSize().height;
    // A row 100 high with a share of 0.75 scales a frame 200 high to 0.375. A frame without height
    // keeps its scale, which avoids a division by zero.
    if (h > 0) frame->setScale(heightShare * row->getContentSize().height / h);
    return frame;
}

float shownHeight(const eng::Node* n) { return n->getContentSize().height * n->getScaleY(); }
}  // namespace

HelpFriendsItem* HelpFriendsItem::create(const std::string& normal, const std::string& selected,
                                         const eng::MenuItem::Callback& callback) {
    return createAs<HelpFriendsItem>(normal, selected, callback);
}

void HelpFriendsItem::initialiseComponents() {
    frame = scaledFrame(this, 0.75f);
    frame->setPosition(0.26f * getContentSize().width, 0.5f * getContentSize().height);
    addChild(frame, 1);
    nameLabel = eng::Label::createWithTTF("", kNameFont, 0.18f * shownHeight(frame));
    nameLabel->setTextColor(kNameColour);
    nameLabel->setPosition(0.73f * getContentSize().width, 0.64f * getContentSize().height);
    addChild(nameLabel, 1);
}

void HelpFriendsItem::setItemInfo(const std::string& entry) {
    const friends::Entry e = readEntry(entry);
    friendId = e.id;
    friendName = e.name;
    // create does not build the parts, so the first call does; until then frame and nameLabel are
    // null.
    if (!frame) initialiseComponents();
    photo = friends::framePhoto(frame, friendId, 0.84f);
    nameLabel->setString(friendName);
}

GatePassItem* GatePassItem::create() { return eng::createWith<GatePassItem>(); }

bool GatePassItem::init() {
    if (!eng::Layer::init()) return false;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    setContentSize(eng::Size(0.6f * win.width, 0.17f * win.height));
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    initialiseComponents();
    return true;
}

void GatePassItem::initialiseComponents() {
    const eng::Size s = getContentSize();
    frame = scaledFrame(this, 0.7f);
    frame->setPosition(0.15f * s.width, 0.54f * s.height);
    addChild(frame, 1);
    eng::Sprite* pass = eng::Sprite::create("Gate Pass.png");
    pass->setPosition(0.65f * s.width, 0.5f * s.height);
    addChild(pass, 1);
    nameLabel = eng::Label::createWithTTF("", kNameFont, 0.24f * shownHeight(frame), eng::Size(0, 0),
                                          eng::HAlign::Center, eng::VAlign::Center);
    nameLabel->setTextColor(kNameColour);
    // Shares of the pass picture, not of the row, because the label is the picture's child.
    nameLabel->setPosition(0.58f * pass->getContentSize().width, 0.68f * pass->getContentSize().height);
    pass->addChild(nameLabel, 1);
}

void GatePassItem::setItemInfo(const std::string& entry) {
    const friends::Entry e = readEntry(entry);
    friendId = e.id;
    friendName = e.name;
    photo = friends::framePhoto(frame, friendId, 0.84f);
    nameLabel->setString(friendName);
}
