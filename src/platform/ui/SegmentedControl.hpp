#pragma once
// A row of segments, each with a title or an image; one (or none, -1) is
// selected. selectSegment() is a person's tap on a segment: it sends
// ValueChanged when the selection changes (every time when momentary).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AttributedString.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Image.hpp"

namespace platform::ui {

class SegmentedControl : public Control {
 public:
  static constexpr int kNoSegment = -1;

  SegmentedControl() = default;
  explicit SegmentedControl(const std::vector<std::string>& titles);
  const char* kind() const override { return "SegmentedControl"; }

  size_t numberOfSegments() const { return segments_.size(); }
  void insertSegment(const std::string& title, size_t index, bool animated = false);
  void insertSegment(ImagePtr image, size_t index, bool animated = false);
  void removeSegment(size_t index, bool animated = false);
  void removeAllSegments();
  void setTitle(std::optional<std::string> title, size_t segment);
  std::optional<std::string> titleForSegment(size_t segment) const;
  void setImage(ImagePtr image, size_t segment);
  ImagePtr imageForSegment(size_t segment) const;
  using Control::setEnabled;  // the whole control
  void setEnabled(bool enabled, size_t segment);
  bool isEnabledForSegment(size_t segment) const;

  int selectedSegmentIndex() const { return selected_; }
  // Sets the selection in code (no action is sent); out of range gives none.
  void setSelectedSegmentIndex(int index);
  bool isMomentary = false;
  std::optional<Color> selectedSegmentTintColor;
  void setTitleTextAttributes(const TextAttributes& attributes, ControlState state) { titleAttributes_[state] = attributes; }
  std::optional<TextAttributes> titleTextAttributes(ControlState state) const;

  bool selectSegment(size_t index);

 private:
  struct Segment {
    std::optional<std::string> title;
    ImagePtr image;
    bool enabled = true;
  };
  std::vector<Segment> segments_;
  int selected_ = kNoSegment;
  std::map<unsigned, TextAttributes> titleAttributes_;
};

}  // namespace platform::ui
