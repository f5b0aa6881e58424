/*
 * Stores the copied items on a resettable singleton; each setter bumps the change count, even when
 * the value is unchanged.
 */
#include "platform/ui/Pasteboard.hpp"

#include "platform/Singletons.hpp"

namespace platform::ui {

Pasteboard& Pasteboard::general() { return ResettableSingleton<Pasteboard>::get(); }

void Pasteboard::setString(std::optional<std::string> text) {
  string_ = text;
  // string() and strings() stay in step: one text gives a one-element list and none gives an empty
  // one.
  strings_.clear();
  if (text) strings_.push_back(*text);
  ++changes_;
}

void Pasteboard::setStrings(std::vector<std::string> texts) {
  strings_ = std::move(texts);
  string_ = strings_.empty() ? std::nullopt : std::optional<std::string>(strings_.front());
  ++changes_;
}

void Pasteboard::setURL(std::optional<std::string> url) {
  url_ = std::move(url);
  ++changes_;
}

void Pasteboard::setImage(ImagePtr image) {
  image_ = std::move(image);
  ++changes_;
}

}  // namespace platform::ui
