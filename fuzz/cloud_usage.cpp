// fuzz-deps: app_model
// fuzz-dict: cloud_json.dict
// A usage summary reply of the cloud, as JSON text: the light, heavy and
// per-load series and their interval-by-interval total. The total has as many
// intervals as the light series, or the heavy one when there is no light one.
#include <cstddef>
#include <cstdint>

#include "FuzzEnvironment.hpp"
#include "app/model/Parser.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return razad_fuzz::prepareEnvironment(); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto json = razad_fuzz::jsonInput(data, size);
  if (!json) return 0;
  Parser parser;
  UsageSummary summary = parser.parseUsageSummary(*json);
  // The total holds one entry per time bucket of the light and heavy series.
  if (summary.totalLoads.size() > summary.lightLoads.size() + summary.heavyLoads.size())
    razad_fuzz::violated("the usage total has more buckets than its series");
  // A bare list of intervals or of loads, as the room and device replies give.
  auto values = parser.parseUsageValues(*json);
  (void)parser.sumUsageValues(values, values);
  (void)parser.parseLoadDetails(*json);
  return 0;
}
