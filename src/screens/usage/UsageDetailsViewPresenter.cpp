/*
 * Fetches the room-wise usage for one load class and period and turns the reply into the sections
 * the details page shows. attachView stores the page weakly and sends the request at once, so
 * attaching is also what starts the fetch. The completion calls handleUsageResponse only while the
 * presenter is alive, and that method then tells the page, if it still exists, to reload.
 */
#include "screens/usage/UsageDetailsViewPresenter.hpp"

#include "platform/WhileAlive.hpp"
#include "screens/usage/UsageChartValues.hpp"
#include "screens/usage/UsageRequest.hpp"

using platform::whileAlive;

void UsageDetailsViewPresenter::attachView(std::weak_ptr<UsageDetailsViewProtocol> page) {
  view = std::move(page);
  // The loading overlay is shown only when the page still exists at send time.
  usage_request::send(
      requestParameters(), !view.expired(),
      whileAlive(this, [period = displayType](UsageDetailsViewPresenter& self, const CloudReply& reply) {
        self.handleUsageResponse(reply, period);
      }));
}

platform::Json UsageDetailsViewPresenter::requestParameters() const {
  return usage_request::detailsBody(displayType, loadType);
}

void UsageDetailsViewPresenter::handleUsageResponse(const CloudReply& reply, DisplayTypeEnum period) {
  auto summary = usage_request::read(reply, !view.expired());
  // A failed or error reply keeps the previous list, and read has already shown the toast.
  if (!summary) return;
  usageDetailsList = makeUsageDetailsList(period, *summary);
  if (auto page = view.lock()) page->reloadTable();
}

std::vector<UsageDetailsData> UsageDetailsViewPresenter::makeUsageDetailsList(DisplayTypeEnum period,
                                                                              const UsageSummary& summary) const {
  auto seriesOf = [&summary](LoadTypeEnum type) -> const std::vector<UsageValues>& {
    switch (type) {
      case LoadTypeEnum::lightLoads: return summary.lightLoads;
      case LoadTypeEnum::heavyLoads: return summary.heavyLoads;
      // The total case, like any value not listed, falls through to totalLoads below.
      case LoadTypeEnum::total: break;
    }
    return summary.totalLoads;
  };
  std::vector<RoomUsageData> rooms;
  for (const auto& entry : summary.loads) {
    // Rooms with no load entries get no row.
    if (entry.loads.empty()) continue;
    RoomUsageData room;
    room.displayType = displayType;
    room.roomName = entry.roomName;
    room.floor = entry.floorName;
    room.roomUid = entry.roomUid;
    room.floorUid = entry.floorUid;
    room.load = makeBars(displayType, entry.loads);
    rooms.push_back(std::move(room));
  }
  // For light or heavy this returns one section, with that series as the header and all the rooms.
  // For total it returns three sections in kAllLoadTypes order (total, light, heavy), and only the
  // total section carries the rooms.
  if (loadType != LoadTypeEnum::total)
    return {{displayType, makeUsageLoad(loadType, seriesOf(loadType), displayType), std::move(rooms)}};
  std::vector<UsageDetailsData> sections;
  for (LoadTypeEnum type : kAllLoadTypes) {
    sections.push_back({period, makeUsageLoad(type, seriesOf(type), displayType),
                        type == LoadTypeEnum::total ? rooms : std::vector<RoomUsageData>{}});
  }
  return sections;
}
