/*
 * Builds, once on first call, a static table pairing each enumeration row's type name with its
 * Names array.
 */
#include "mesh/client_restful/models/RIVOzavEnumerations.hpp"

std::span<const RIVOzavEnumeration> rivozavEnumerations() {
#define RIVOZAV_ENUMERATION_ROW(Type, LIST) RIVOzavEnumeration{#Type, Type##Names},
  static const RIVOzavEnumeration rows[] = {RIVOZAV_ENUMERATED_FIELDS(RIVOZAV_ENUMERATION_ROW)};
#undef RIVOZAV_ENUMERATION_ROW
  return rows;
}
