#include "mesh/client_restful/api/common/RIVOzavBaseApi.hpp"

using platform::Json;

namespace {

// The one request class whose body keeps its model and message names, so
// that the message it carries in "Action" keeps its own.
constexpr std::string_view kSetActionRequest = "RIVOzavActionSetActionRequest";

}  // namespace

std::optional<Json> RIVOzavBaseApi::bodyDictForRequest(const Body& body) {
  if (const auto* list = std::get_if<std::vector<ListElement>>(&body)) {
    Json out = Json::array();
    for (const ListElement& element : *list) {
      if (const auto* object = std::get_if<RIVOzavMessagePtr>(&element))
        out.push_back(*object ? (*object)->asDictionary() : Json(nullptr));
      else
        out.push_back(std::get<Json>(element));
    }
    return out;
  }
  if (const auto* object = std::get_if<RIVOzavMessagePtr>(&body)) {
    if (!*object) return Json::object();
    Json dictionary = (*object)->asDictionary();
    if ((*object)->className() != kSetActionRequest) {
      dictionary.erase("modelname");
      dictionary.erase("messagename");
    }
    return dictionary;
  }
  if (const auto* text = std::get_if<std::string>(&body)) return platform::parseJson(*text);
  return Json::object();
}
