#pragma once
// Small look helpers the flower screens share: their two fonts, outlined captions, image buttons
// with captions, glows and the heart effect.

#include <string>

#include "engine/base.h"
#include "engine/menu.h"

namespace eng {
class Label;
class LayerColor;
class Node;
class SkeletonAnimation;
class Sprite;
}  // namespace eng

class CustomMenuItemImage;
class Egg;

namespace flower {

constexpr const char* kObelix = "ObelixPro-cyr.ttf";
constexpr const char* kComic = "ComicSansMSBold_2266.ttf";

/// A TTF label in a text colour, with an outline when `outlineWidth` > 0.
eng::Label* caption(const std::string& text, const char* font, float size, eng::Color4B colour,
                    eng::Color4B outline = eng::Color4B(0, 0, 0, 255), float outlineWidth = 0);
/// An image button of one picture for its normal and selected states.
CustomMenuItemImage* imageButton(const std::string& picture, eng::MenuItem::Callback callback);
/// A caption on a button at fractions (fx, fy) of its size, drawn above its picture.
eng::Label* addButtonCaption(eng::Node* button, const std::string& text, const char* font, float size,
                             eng::Color4B colour, eng::Color4B outline, float outlineWidth, float fx = 0.5f,
                             float fy = 0.5f);
/// The "achievement bg.png" panel of the shop and the achievements at `at` in `parent`, with its
/// white title at the top.
eng::Sprite* addTitledPanel(eng::Node* parent, const eng::Vec2& at, const std::string& title);
/// A "buttons_glow.png" glow centred at `at` in `parent`, drawn behind what is added after it.
eng::Sprite* addGlow(eng::Node* parent, const eng::Vec2& at, int z = 0);
/// The dark box a level popup keeps for the host's rectangle ad, with an empty menu, added to
/// `parent`: a 2.5th of the window's height wide, two thirds of that high, centred across and
/// halfway up to 0.89 of the window.
eng::LayerColor* addAdSpace(eng::Node* parent);
/// The heart effect ("Heart Effect" skeleton at scale 2, its animation once).
eng::SkeletonAnimation* heartEffect(float timeScale = 1.0f);
/// Pulses a node `times` times: to scale `peak` in `leg` seconds and back to 1 in `leg` seconds.
void pulse(eng::Node* node, int times, float peak, float leg);
/// A level target's flower of kind 0..10 as a picture: plain flowers 1..8 for kinds 0..7, hard buds
/// of hardness 1..3 for kinds 8..10; any other kind is a flower with no picture.
Egg* kindFlower(int kind);
/// "%d" of a number.
std::string num(int value);
/// The popups' heading: the "Level" text and the number right-aligned in two places ("Level  5").
std::string levelTitle(int level);

}  // namespace flower
