#pragma once
// What the grid play scene and the tutorial level share: the board's geometry, the coloured
// bands with the coin label, the background, the buttons of the top and the bottom, the wall
// pictures, and the way back to the level list.

#include <string>

#include "app/CustomMenuItemImage.h"
#include "engine/base.h"
#include "engine/layer.h"

namespace eng {
class Label;
class LayerColor;
class Node;
}  // namespace eng

namespace gridscreen {

/// Cell pitch in design units (0.1159 of the window width).
float pitch();
/// Centre of a cell on the screen: row 0 at the top, column 0 at the left.
eng::Vec2 cellCentre(int cell);
/// Where a figure stands after a step onto the cell (its lower-left corner).
eng::Vec2 stepPlace(int cell);
/// Where a figure first stands on a cell (its lower-left corner): 0.55 pitch left of the cell's
/// centre and then `dx` more, `below` pitches under it.
eng::Vec2 startPlace(int cell, float dx, float below);

/// The four full-width bands (yellow, green, blue, red from the bottom), added with z 0; the
/// red one carries the grid coin count. Returns the coin label; `greenBand` receives that band.
eng::Label* addBands(eng::Node* layer, eng::LayerColor** greenBand = nullptr);
/// "Game play BG.jpg" at the screen centre, z 0 (added after the bands, so it covers them).
void addBackground(eng::Node* layer);
/// An image button at a place.
CustomMenuItemImage* button(const char* picture, eng::Vec2 place, CustomMenuItemImage::Callback callback);
/// The profile button's stand, under its x at the bottom of the screen, z 2.
void addProfileStand(eng::Node* layer, const eng::Node* profileButton);
/// Shows the grid coin count and writes it to the store ("game_coin").
void storeCoins(eng::Label* coinLabel);

/// The wall picture of a random draw r (0..99): "border1.png" .. "border4.png".
const char* wallPicture(long r);

/// Leaves a grid screen for the level list, which replaces the running scene.
void openLevelList();

}  // namespace gridscreen
