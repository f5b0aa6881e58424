/*
 * Parses the reply's text form and returns the first element only when the parse gives a non-empty
 * array whose every element is an object; `outcome` records which case applied.
 */
#include "cloud/RoomsReply.hpp"

namespace rooms_reply {

CloudReply firstRoom(const CloudReply& reply, Outcome& outcome) {
  // Set first, so a null reply, a non-array, an empty array or a list with any non-object element
  // all end as noRoom.
  outcome = Outcome::noRoom;
  if (!reply) return std::nullopt;
  std::string text = reply->is_string() ? reply->get<std::string>() : reply->dump();
  auto document = platform::parseJson(text);
  if (!document) {
    outcome = Outcome::notJson;
    return std::nullopt;
  }
  if (!document->is_array() || document->empty()) return std::nullopt;
  for (const auto& element : *document)
    if (!element.is_object()) return std::nullopt;
  outcome = Outcome::room;
  return document->front();
}

}  // namespace rooms_reply
