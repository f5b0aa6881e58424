#pragma once
// Whether a device command can be carried at all: a switch frame needs the
// board's mesh device id (1 to 65535) and a value of one byte. A record
// without a mesh address (a Wi-Fi device keeps device id 0) has none: on the
// mesh, and so through the gateway, destination 0 reaches every device. A
// command that fails is dropped where it enters the routing, on either road,
// and reported in the log (category "Control"); it never reaches device 0 and
// is never cut to a byte.
#include <optional>
#include <string>

#include "app/model/ControlObject.hpp"

// Nothing when the command can be sent, else why not (for the log line).
std::optional<std::string> commandProblem(const ControlObject& object);
// Writes the drop line for a command that cannot be sent; true when it was
// dropped.
bool dropUnsendableCommand(const ControlObject& object, const char* road);
