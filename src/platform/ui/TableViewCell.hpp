#pragma once
// Table rows and section header/footer views. A cell has a content view for
// its widgets, and makes its text label, detail label and image view on
// first use (inside the content view), as the platform's cell styles do.
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/View.hpp"

namespace platform::ui {

enum class CellStyle { Default, Value1, Value2, Subtitle };
enum class CellSelectionStyle { None, Blue, Gray, Default };
enum class CellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };

class TableViewCell : public View {
 public:
  explicit TableViewCell(CellStyle style = CellStyle::Default, std::string reuseIdentifier = {});
  const char* kind() const override { return "TableViewCell"; }

  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
  CellStyle style() const { return style_; }

  const std::shared_ptr<View>& contentView() const { return contentView_; }
  std::shared_ptr<Label> textLabel();
  std::shared_ptr<Label> detailTextLabel();
  std::shared_ptr<ImageView> imageView();
  // The labels and image view if they were made (for readers that must not make them).
  std::shared_ptr<Label> textLabelIfMade() const { return textLabel_; }
  std::shared_ptr<Label> detailTextLabelIfMade() const { return detailTextLabel_; }

  CellSelectionStyle selectionStyle = CellSelectionStyle::Default;
  CellAccessoryType accessoryType = CellAccessoryType::None;
  std::shared_ptr<View> accessoryView;
  std::shared_ptr<View> backgroundView, selectedBackgroundView;
  EdgeInsets separatorInset{0, 15, 0, 0};

  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected, bool animated);
  bool isHighlighted() const { return highlighted_; }
  virtual void setHighlighted(bool highlighted, bool animated);
  virtual void prepareForReuse() {}

 private:
  CellStyle style_;
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_, detailTextLabel_;
  std::shared_ptr<ImageView> imageView_;
  bool selected_ = false, highlighted_ = false;
};

class TableViewHeaderFooterView : public View {
 public:
  explicit TableViewHeaderFooterView(std::string reuseIdentifier = {});
  const char* kind() const override { return "TableViewHeaderFooterView"; }
  const std::string& reuseIdentifier() const { return reuseIdentifier_; }
  void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
  const std::shared_ptr<View>& contentView() const { return contentView_; }
  std::shared_ptr<Label> textLabel();
  virtual void prepareForReuse() {}

 private:
  std::string reuseIdentifier_;
  std::shared_ptr<View> contentView_;
  std::shared_ptr<Label> textLabel_;
};

}  // namespace platform::ui
