#pragma once
// Placeholder pictures: a shape in a colour picked from the name, a darker rim and the name
// written small in the middle, saved as PNG (transparent outside the shape) or JPEG.

#include <filesystem>
#include <string>
#include <string_view>

#include <SDL_ttf.h>

namespace assetgen {

class PictureMaker {
 public:
  /// Opens the label font; without it the pictures are drawn unlabelled.
  explicit PictureMaker(const std::filesystem::path& labelFont);
  ~PictureMaker();
  PictureMaker(const PictureMaker&) = delete;
  PictureMaker& operator=(const PictureMaker&) = delete;

  /// Draws the picture for `name` at width x height pixels into `file` (".jpg"/".jpeg" as JPEG).
  /// A frame is only its rim, transparent inside, with the name along its top edge.
  bool make(const std::filesystem::path& file, std::string_view name, int width, int height,
            std::string& error, bool frame = false);

 private:
  TTF_Font* font_ = nullptr;
};

}  // namespace assetgen
