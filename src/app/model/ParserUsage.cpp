// Parser: usage summary replies.
#include "app/model/JsonFields.hpp"
#include "app/model/Parser.hpp"

#include <limits>
#include <unordered_map>

namespace jf = json_fields;
using platform::Json;

namespace {

const Json& emptyList() {
  static const Json kEmpty = Json::array();
  return kEmpty;
}

// The list under `key` when usable, else an empty list.
const Json& usableList(const Json& o, std::string_view key) {
  const Json* list = jf::objectList(o, key);
  return list ? *list : emptyList();
}

}  // namespace

UsageSummary Parser::parseUsageSummary(const Object& reply) {
  UsageSummary summary;
  summary.previousTotalConsumption = jf::integer(reply, "previousTotalConsumption");
  summary.lightLoads = parseUsageValues(usableList(reply, "lightLoads"));
  summary.heavyLoads = parseUsageValues(usableList(reply, "heavyLoads"));
  summary.totalLoads = sumUsageValues(summary.lightLoads, summary.heavyLoads);
  summary.loads = parseLoadDetails(usableList(reply, "loads"));
  return summary;
}

std::vector<UsageValues> Parser::parseUsageValues(const Object& elements) {
  std::vector<UsageValues> values;
  if (!jf::isObjectList(elements)) return values;
  values.reserve(elements.size());
  for (const auto& e : elements) values.push_back({jf::integer(e, "usageSum"), jf::integer(e, "usageTime")});
  return values;
}

std::vector<LoadDetails> Parser::parseLoadDetails(const Object& elements) {
  std::vector<LoadDetails> details;
  if (!jf::isObjectList(elements)) return details;
  details.reserve(elements.size());
  for (const auto& e : elements) {
    LoadDetails d;
    d.floorUid = jf::text(e, "floorUid");
    d.floorName = jf::text(e, "floorName");
    d.roomUid = jf::text(e, "roomUid");
    d.roomName = jf::text(e, "roomName");
    d.deviceUid = jf::text(e, "deviceUid");
    d.deviceName = jf::text(e, "deviceName");
    d.loads = parseUsageValues(usableList(e, "loads"));
    details.push_back(std::move(d));
  }
  return details;
}

std::vector<UsageValues> Parser::sumUsageValues(const std::vector<UsageValues>& light,
                                                const std::vector<UsageValues>& heavy) {
  // Light and heavy use are added by time bucket: one entry per bucket, in
  // the order the buckets first appear (light series first). An entry
  // without a time counts in bucket 0.
  std::vector<UsageValues> total;
  total.reserve(std::max(light.size(), heavy.size()));
  std::unordered_map<int64_t, size_t> byTime;
  auto add = [&total, &byTime](const UsageValues& v) {
    const int64_t time = v.usageTime.value_or(0);
    const int64_t sum = v.usageSum.value_or(0);
    auto [slot, isNew] = byTime.try_emplace(time, total.size());
    if (isNew) return total.push_back({sum, time});
    UsageValues* same = &total[slot->second];
    // The cloud's numbers are outside input: a sum past 64 bits is clamped
    // rather than left to overflow.
    int64_t merged = 0;
    if (__builtin_add_overflow(*same->usageSum, sum, &merged))
      merged = sum > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    same->usageSum = merged;
  };
  for (const auto& v : light) add(v);
  for (const auto& v : heavy) add(v);
  return total;
}
