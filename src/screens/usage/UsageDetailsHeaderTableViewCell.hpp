#pragma once
// The details page's section header: the whole load's chart, white bars on
// the load's colour. Nib "UsageDetailsHeaderTableViewCell". Main thread.
#include "screens/usage/UsageChartCell.hpp"

class UsageDetailsHeaderTableViewCell : public UsageChartCell {
 public:
  UsageDetailsHeaderTableViewCell();
  const char* kind() const override { return "UsageDetailsHeaderTableViewCell"; }

  std::shared_ptr<platform::ui::View> cellBackgroundView;
  std::shared_ptr<platform::ui::Label> totalUnitsLabel;
  std::optional<UsageLoad> usageLoad;
  std::optional<DisplayTypeEnum> displayType;

  void awakeFromNib() override;
  void configure(const UsageLoad& load, const std::vector<std::string>& labels, std::optional<DisplayTypeEnum> type);
  void layoutSubviews() override;
  void drawChart(const UsageLoad& load, const std::vector<std::string>& labels);

 private:
  void traceAndFit();
};
