#pragma once
// Which addresses the voice assistant's linking opens, from the cloud's
// address list (entries of "type" and "url"):
//   - an entry without "url" ends the reading: nothing is opened;
//   - "app" sets the assistant application's address, "lwa" the web
//     sign-in's; a later entry of a type replaces an earlier one; other
//     types are skipped;
//   - the application's address is percent-encoded for a query, the sign-in
//     address is taken as it is; both must then be addresses.
#include <optional>
#include <string>
#include <vector>

#include "app/model/ReplyRecords.hpp"
#include "cloud/CloudReply.hpp"

struct AlexaLinkAddresses {
  std::string app;
  std::string lwa;
};

std::optional<AlexaLinkAddresses> chooseLinkAddresses(const std::vector<AlexaUrl>& list);

// The reply read as the address list, or nothing when it is not a JSON array
// of objects.
std::optional<std::vector<AlexaUrl>> alexaUrlList(const CloudReply& reply);
