#pragma once
// Tests that message classes attach to their descriptors (the `accepts` of
// RIVOzavClassDescriptor). Stateless; safe from any thread.
#include "mesh/client_restful/models/RIVOzavBaseObject.hpp"

// A request that goes out must name every enumerated value: true when each
// enumerated field holds an ordinal of its table. A number read from JSON is
// otherwise kept as it is, and a body with a state that has no name (power
// 7, info type 8) would go out with a number the peer does not know.
bool rivozavOrdinalsInTable(const RIVOzavBaseObject& object);
