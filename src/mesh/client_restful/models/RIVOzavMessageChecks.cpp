/*
 * Walks a message's descriptor fields and rejects it unless every enumerated slot holds an int64
 * ordinal that indexes that field's names table.
 */
#include "mesh/client_restful/models/RIVOzavMessageChecks.hpp"

bool rivozavOrdinalsInTable(const RIVOzavBaseObject& object) {
  const auto& fields = object.classDescriptor().fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].kind != RIVOzavFieldKind::Enumerated) continue;
    const auto* n = std::get_if<int64_t>(&object.slot(i));
    if (!n || *n < 0 || static_cast<uint64_t>(*n) >= fields[i].names.size()) return false;
  }
  return true;
}
