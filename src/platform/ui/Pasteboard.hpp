#pragma once
// The general pasteboard: what the application copied (text, texts, a link,
// an image), with a count of changes.
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Image.hpp"

namespace platform::ui {

class Pasteboard {
 public:
  static Pasteboard& general();

  const std::optional<std::string>& string() const { return string_; }
  // Nothing empties the pasteboard's text.
  void setString(std::optional<std::string> text);
  const std::vector<std::string>& strings() const { return strings_; }
  void setStrings(std::vector<std::string> texts);
  const std::optional<std::string>& url() const { return url_; }
  void setURL(std::optional<std::string> url);
  const ImagePtr& image() const { return image_; }
  void setImage(ImagePtr image);
  int changeCount() const { return changes_; }

 private:
  std::optional<std::string> string_;
  std::vector<std::string> strings_;
  std::optional<std::string> url_;
  ImagePtr image_;
  int changes_ = 0;
};

}  // namespace platform::ui
