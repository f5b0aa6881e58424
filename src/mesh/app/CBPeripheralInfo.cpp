/*
 * Keeps each peripheral's info in a resettable singleton map keyed by identifier. of() creates an
 * empty entry on first use.
 */
#include "mesh/app/CBPeripheralInfo.hpp"

#include "platform/Singletons.hpp"

namespace {

struct PeripheralInfoTable {
  std::map<std::string, CBPeripheralInfo> byIdentifier;
};

}  // namespace

CBPeripheralInfo& CBPeripheralInfo::of(const platform::Peripheral& peripheral) {
  return platform::ResettableSingleton<PeripheralInfoTable>::get().byIdentifier[peripheral.identifier()];
}
