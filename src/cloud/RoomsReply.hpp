#pragma once
// Reading the reply of the rooms request ("getRoom"): the reply's text form is
// parsed as JSON and, when it is a non-empty list of objects, its first object
// is the room. The local cache's reader and the room request's completion
// both read it this way.
#include <functional>

#include "cloud/CloudReply.hpp"

namespace rooms_reply {

enum class Outcome { room, notJson, noRoom };

// The first room object of `reply`; `outcome` tells why there is none.
CloudReply firstRoom(const CloudReply& reply, Outcome& outcome);

}  // namespace rooms_reply
