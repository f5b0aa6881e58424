#pragma once
// A settings card with its own inner table of three rows: "Help", "About
// Kastrel" and "Privacy Policy". Help goes to the cell's HelpDelegate; the
// other two open the maker's web pages outside the application. Made from the
// nib "SettingsHeaderTableViewCell"; its rows are SettingHeaderSubTVCell.
// Main thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewCell.hpp"

// Who hears that the "Help" row was chosen.
class HelpDelegate {
 public:
  virtual ~HelpDelegate() = default;
  virtual void didSelectHelp() = 0;
};

// A plain row of the inner table.
class SettingHeaderSubTVCell : public platform::ui::TableViewCell {
 public:
  using TableViewCell::TableViewCell;
  const char* kind() const override { return "SettingHeaderSubTVCell"; }
};

class SettingsHeaderTableViewCell : public platform::ui::TableViewCell,
                                    public platform::ui::TableViewDataSource,
                                    public platform::ui::TableViewDelegate {
 public:
  static constexpr const char* kNibName = "SettingsHeaderTableViewCell";
  SettingsHeaderTableViewCell();
  const char* kind() const override { return "SettingsHeaderTableViewCell"; }

  std::shared_ptr<platform::ui::TableView> tableview;
  std::shared_ptr<platform::ui::View> cellView;
  std::weak_ptr<HelpDelegate> helpDelegate;
  const std::vector<std::string> listArray{"Help", "About Kastrel", "Privacy Policy"};
  const std::string identifier = "SettingHeaderSubTVCell";

  // Registers the rows, takes the inner table's data source and delegate, and
  // draws the card.
  void awakeFromNib() override;

  int numberOfRowsInSection(platform::ui::TableView&, int) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView&,
                                                           const platform::ui::IndexPath&) override;
  void didSelectRowAt(platform::ui::TableView&, const platform::ui::IndexPath&) override;
};
