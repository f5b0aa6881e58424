#pragma once
// The base of every endpoint class of the mesh cloud client: turns what a
// caller hands over as a request body into the "body" of a request.
#include <memory>
#include <variant>
#include <vector>

#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"
#include "platform/Json.hpp"

class RIVOzavBaseApi {
 public:
  // What a caller may hand over as a body: nothing, a message object, a list
  // (of message objects or JSON values), or JSON text.
  using ListElement = std::variant<RIVOzavMessagePtr, platform::Json>;
  using Body = std::variant<std::monostate, RIVOzavMessagePtr, std::vector<ListElement>, std::string>;

  virtual ~RIVOzavBaseApi() = default;

  // A list: each element's dictionary form (JSON values unchanged), in order.
  // A message object: its dictionary form, less a top-level "modelname" and
  // "messagename" except for a set-action request. Text: parsed as JSON
  // (nothing when it is not JSON). Anything else: an empty object.
  static std::optional<platform::Json> bodyDictForRequest(const Body& body);
};
