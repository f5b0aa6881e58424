#pragma once
// The request bodies of the three usage shapes, and the reply handling every
// usage presenter does before its own work. Main thread.
#include <optional>
#include <string>

#include "app/model/UsageSummary.hpp"
#include "cloud/CloudReply.hpp"
#include "screens/usage/UsageModels.hpp"

namespace usage_request {

// {"userUid", "placeUid", "durationMode"}; {} without a user or a place.
platform::Json summaryBody(DisplayTypeEnum period);
// Adds "type" ROOM_WISE_...
platform::Json detailsBody(DisplayTypeEnum period, LoadTypeEnum load);
// Adds "type" DEVICE_WISE_... and "roomUid" when set; "" for an unset period.
platform::Json roomBody(std::optional<DisplayTypeEnum> period, std::optional<LoadTypeEnum> load,
                        const std::optional<std::string>& roomUid);

// Hides the overlay when the page exists, shows a failure as a toast and
// gives nothing; else the parsed summary.
std::optional<UsageSummary> read(const CloudReply& reply, bool pageExists);

// Shows "Loading..." when the page exists and sends the body; false when the
// network is not reachable (nothing sent, nothing shown).
bool send(const platform::Json& body, bool pageExists, CloudCompletion completion);

}  // namespace usage_request
