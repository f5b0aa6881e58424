#pragma once
// Images by name. An image exists only when the image catalogue lists its
// name (the application's artwork is not drawn here), so code that checks for
// a missing image can be tested. An image may carry a pixel source, for the
// screens that read the colour under a touch, and the bytes it was made from.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bytes.hpp"
#include "platform/ui/Color.hpp"
#include "platform/ui/Geometry.hpp"

namespace platform::ui {

enum class ImageRenderingMode { Automatic, AlwaysOriginal, AlwaysTemplate };

class Image {
 public:
  using PixelSource = std::function<Color(Point)>;

  // The catalogue's image of that name, or null when there is none.
  static std::shared_ptr<Image> named(const std::string& name);
  // An image made from encoded bytes (a picture taken or downloaded); null
  // for empty bytes. The bytes are kept as they are and given back by data().
  static std::shared_ptr<Image> withData(const Bytes& data, Size size = {100, 100});
  // An image drawn in code.
  static std::shared_ptr<Image> make(Size size, std::string name = {}, PixelSource pixels = {});

  const std::string& name() const { return name_; }
  Size size() const { return size_; }
  double scale() const { return scale_; }
  const Bytes& data() const { return data_; }
  ImageRenderingMode renderingMode() const { return renderingMode_; }
  std::shared_ptr<Image> withRenderingMode(ImageRenderingMode mode) const;

  // The colour at a point of the image (points from its top left), or nothing
  // outside it or without a pixel source.
  std::optional<Color> colorAt(Point p) const;

  Image(std::string name, Size size, PixelSource pixels, Bytes data);

 private:
  std::string name_;
  Size size_;
  double scale_ = 1;
  PixelSource pixels_;
  Bytes data_;
  ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
};

using ImagePtr = std::shared_ptr<Image>;

// Which named images exist. On first use it reads the resource file
// "ImageCatalog.txt" when there is one: one name per line, optionally
// followed by its size as "WxH"; blank lines and lines starting with # are
// skipped. Tests add and remove names.
class ImageCatalog {
 public:
  static ImageCatalog& shared();

  void add(const std::string& name, Size size = {24, 24}, Image::PixelSource pixels = {});
  void remove(const std::string& name);
  bool contains(const std::string& name);
  std::shared_ptr<Image> image(const std::string& name);
  // Reads a list in the file format above; returns false when it cannot be read.
  bool loadList(const std::string& path);

  ImageCatalog();

 private:
  void loadDefaultOnce();
  struct Entry {
    Size size;
    Image::PixelSource pixels;
  };
  std::vector<std::pair<std::string, Entry>> entries_;
  bool loaded_ = false;
};

}  // namespace platform::ui
