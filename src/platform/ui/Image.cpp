/*
 * Creates images from a name, from bytes or in code, and looks names up in a shared catalogue that
 * reads a resource list on first use. Each lookup builds a new Image from the stored size and
 * pixel source, so callers never share an instance through the catalogue. Entries keep insertion
 * order, and a name appears at most once.
 */
#include "platform/ui/Image.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Settings.hpp"
#include "platform/Singletons.hpp"

namespace platform::ui {

Image::Image(std::string name, Size size, PixelSource pixels, Bytes data)
    : name_(std::move(name)), size_(size), pixels_(std::move(pixels)), data_(std::move(data)) {}

std::shared_ptr<Image> Image::named(const std::string& name) {
  // An empty name returns null without touching the catalogue, so it does not trigger the first
  // load.
  if (name.empty()) return nullptr;
  return ImageCatalog::shared().image(name);
}

std::shared_ptr<Image> Image::withData(const Bytes& data, Size size) {
  if (data.empty()) return nullptr;
  return std::make_shared<Image>(std::string{}, size, PixelSource{}, data);
}

std::shared_ptr<Image> Image::make(Size size, std::string name, PixelSource pixels) {
  return std::make_shared<Image>(std::move(name), size, std::move(pixels), Bytes{});
}

std::shared_ptr<Image> Image::withRenderingMode(ImageRenderingMode mode) const {
  // Copies every field, including the bytes and the pixel source, then changes only the mode.
  auto copy = std::make_shared<Image>(*this);
  copy->renderingMode_ = mode;
  return copy;
}

std::optional<Color> Image::colorAt(Point p) const {
  // Half-open bounds: a 24x24 image answers for x from 0 up to, but not including, 24.
  if (!pixels_ || p.x < 0 || p.y < 0 || p.x >= size_.width || p.y >= size_.height) return std::nullopt;
  return pixels_(p);
}

ImageCatalog& ImageCatalog::shared() { return ResettableSingleton<ImageCatalog>::get(); }

ImageCatalog::ImageCatalog() = default;

void ImageCatalog::loadDefaultOnce() {
  if (loaded_) return;
  // Set before reading, so the add calls made while loading, which call loadDefaultOnce again,
  // return at once instead of recursing.
  loaded_ = true;
  const std::string path = Settings::resourcePath("ImageCatalog.txt");
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) loadList(path);
}

bool ImageCatalog::loadList(const std::string& path) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string name, size;
    // Blank and whitespace-only lines fail the read and are skipped, as is a first word starting
    // with #.
    if (!(fields >> name) || name[0] == '#') continue;
    Size s{24, 24};
    if (fields >> size) {
      const auto x = size.find('x');
      if (x != std::string::npos) {
        try {
          // "32x48" gives width 32 and height 48. stod ignores trailing text, so "32px" reads as
          // 32; a part with no number throws and keeps 24x24.
          s = {std::stod(size.substr(0, x)), std::stod(size.substr(x + 1))};
        } catch (const std::exception&) {
          // a malformed size keeps the default
        }
      }
    }
    add(name, s);
  }
  return true;
}

void ImageCatalog::add(const std::string& name, Size size, Image::PixelSource pixels) {
  loadDefaultOnce();
  // Removing first makes a re-added name replace its old entry and moves it to the end.
  remove(name);
  entries_.push_back({name, Entry{size, std::move(pixels)}});
}

void ImageCatalog::remove(const std::string& name) {
  loadDefaultOnce();
  std::erase_if(entries_, [&](const auto& e) { return e.first == name; });
}

// Builds an image and discards it just to answer.
bool ImageCatalog::contains(const std::string& name) { return image(name) != nullptr; }

std::shared_ptr<Image> ImageCatalog::image(const std::string& name) {
  loadDefaultOnce();
  for (const auto& [n, entry] : entries_) {
    if (n == name) return std::make_shared<Image>(n, entry.size, entry.pixels, Bytes{});
  }
  return nullptr;
}

}  // namespace platform::ui
