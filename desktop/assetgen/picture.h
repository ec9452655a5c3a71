#pragma once
// Placeholder pictures: a shape in a colour picked from the name, a darker rim and the name
// written in the middle, saved as PNG (transparent outside the shape) or JPEG. An outline picture
// is only its rim and a translucent one is see-through; both carry their name along the top edge,
// so what they lie over stays readable.

#include <filesystem>
#include <string>
#include <string_view>

#include <SDL_ttf.h>

#include "manifest.h"

namespace assetgen {

class PictureMaker {
 public:
  /// Opens the label font; without it the pictures are drawn unlabelled.
  explicit PictureMaker(const std::filesystem::path& labelFont);
  ~PictureMaker();
  PictureMaker(const PictureMaker&) = delete;
  PictureMaker& operator=(const PictureMaker&) = delete;

  /// Draws the picture for `name` at width x height pixels into `file` (".jpg"/".jpeg" as JPEG).
  /// The name is always written, wrapped and shrunk as far as the picture needs.
  bool make(const std::filesystem::path& file, std::string_view name, int width, int height,
            std::string& error, PictureStyle style = PictureStyle::Solid);

 private:
  TTF_Font* font_ = nullptr;
};

}  // namespace assetgen
