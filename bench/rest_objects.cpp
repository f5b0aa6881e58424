// bench-deps: mesh_client_restful
// A reply envelope of 1,000 device answers ({"status", "status_url",
// "transfer": [{"DeviceID", "Status"}...]}): building the message objects from
// the parsed reply, and writing them back as JSON. Target: each under twice
// the time nlohmann takes to parse the reply's text (BM_ParseReplyText).
#include <benchmark/benchmark.h>

#include <string>

#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "mesh/client_restful/models/RIVOzavOpcodeObjects.hpp"
#include "platform/Json.hpp"

namespace {

using platform::Json;

// The shape of every status envelope of the model messages.
class TransferReply : public RIVOzavStatusEnvelope<TransferReply> {
 public:
  static const RIVOzavClassDescriptor& descriptor() {
    static const RIVOzavFieldDescriptor fields[] = {RIVOZAV_ENVELOPE_FIELDS("transfer", "transfer", RIVOzavObjectTransfer)};
    static const RIVOzavClassDescriptor d{"BenchTransferReply", fields, &make};
    return d;
  }
};

std::string replyText() {
  static const char* kStates[] = {"success", "in_progress", "failure"};
  Json transfer = Json::array();
  for (int i = 0; i < 1000; ++i) transfer.push_back(Json{{"DeviceID", 32768 + i}, {"Status", kStates[i % 3]}});
  return Json{{"status", "Completed"}, {"status_url", "http://127.0.0.1/zuzozev/cnc/status/1"}, {"transfer", transfer}}
      .dump();
}

void BM_ParseReplyText(benchmark::State& state) {
  const std::string text = replyText();
  for (auto _ : state) benchmark::DoNotOptimize(Json::parse(text));
}
BENCHMARK(BM_ParseReplyText);

void BM_BuildEnvelope(benchmark::State& state) {
  const Json reply = Json::parse(replyText());
  for (auto _ : state) {
    auto envelope = TransferReply::initWithValues(reply);
    if (!envelope) state.SkipWithError("refused");
    benchmark::DoNotOptimize(envelope);
  }
}
BENCHMARK(BM_BuildEnvelope);

void BM_WriteEnvelope(benchmark::State& state) {
  auto envelope = TransferReply::initWithValues(Json::parse(replyText()));
  for (auto _ : state) benchmark::DoNotOptimize(envelope->asDictionary());
}
BENCHMARK(BM_WriteEnvelope);

}  // namespace
