#pragma once
// The settings card: a table row that carries its own inner table with one
// 50-point row per settings item and a last row with the application's
// version, drawn on a white card with a shadow. Rows n-3 and n-2 hide their
// arrow. Row 1 opens the maker's web site; every item row is handed to the
// cell's delegate. Also the row cell of the inner table and the zero-height
// second row of the settings table. Each is made from the nib of its class's
// name. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewCell.hpp"

struct NewSettingsItemStruct {
  std::optional<std::string> image;
  std::optional<std::string> title;
};

class SettingsCellDelegate {
 public:
  virtual ~SettingsCellDelegate() = default;
  virtual void didSelectSettingsItem(int index) = 0;
};

class NewSettingsSubTableViewCell : public platform::ui::TableViewCell {
 public:
  const char* kind() const override { return "NewSettingsSubTableViewCell"; }
  NewSettingsSubTableViewCell();
  // Clear background, no selection style.
  void awakeFromNib() override;
  std::weak_ptr<platform::ui::Label> titleLabel;
  std::weak_ptr<platform::ui::ImageView> iconImageView, rightArrowIcon;

 private:
  std::shared_ptr<platform::ui::Label> title_;
  std::shared_ptr<platform::ui::ImageView> icon_, arrow_;
};

class NewSettingsHeaderTableViewCell : public platform::ui::TableViewCell {
 public:
  const char* kind() const override { return "NewSettingsHeaderTableViewCell"; }
  NewSettingsHeaderTableViewCell();
  // The row, its content view and its card take the grouped background.
  void awakeFromNib() override;
  std::shared_ptr<platform::ui::View> cellView;
  std::shared_ptr<platform::ui::Label> placeNameLabel;
};

class NewSettingsTableViewCell : public platform::ui::TableViewCell,
                                 public platform::ui::TableViewDataSource,
                                 public platform::ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 50;
  const char* kind() const override { return "NewSettingsTableViewCell"; }
  NewSettingsTableViewCell();
  // Registers the inner rows, wires the inner table to this cell and draws the
  // card: white, corner radius 8, a black shadow (opacity 0.2, radius 5,
  // offset 1, 1) on the grouped background.
  void awakeFromNib() override;

  const std::string identifier = "NewSettingsSubTableViewCell";
  std::weak_ptr<SettingsCellDelegate> cellDelegate;
  std::vector<NewSettingsItemStruct> listArray;
  std::shared_ptr<platform::ui::TableView> tableView;
  std::shared_ptr<platform::ui::View> cellView;

  // Takes the rows and reloads the inner table on the next pass of the main queue.
  void configure(std::vector<NewSettingsItemStruct> list);

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  std::optional<double> heightForRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override {
    return kRowHeight;
  }
  void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
};
