#pragma once
// The closed set of message classes that can be made by name: the reply
// envelopes that the polling of accepted requests builds from a class name,
// and the request classes that a nested {"modelname", "messagename"} object
// names. Only classes listed in RIVOzavMessageClassRegistry.cpp exist by
// name; each message family file lists its classes in one function, which
// the registry's list of families names in one line. Constant; safe from
// any thread.
#include <span>
#include <string_view>

#include "platform/Json.hpp"
#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"

class RIVOzavMessageClassRegistry {
 public:
  // The class of exactly this name, or null.
  static const RIVOzavClassDescriptor* classNamed(std::string_view className);
  // The same, for names of request classes ("...Request") only.
  static const RIVOzavClassDescriptor* requestClassNamed(std::string_view className);
  // Builds an object of the named class from a JSON object; null when no
  // class has the name or the class refuses the values.
  static RIVOzavMessagePtr make(std::string_view className, const platform::Json& values);
  // Every class, in the order listed.
  static std::span<const RIVOzavClassDescriptor* const> allClasses();
};
