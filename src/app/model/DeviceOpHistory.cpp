/*
 * Fills each new history record's tenant word from the stored setting, or the empty text when the
 * setting is unset.
 */
#include "app/model/DeviceOpHistory.hpp"

#include "platform/Settings.hpp"

std::string cloudTenantUid() { return platform::Settings::string("cloud.tenantUid", ""); }

DeviceOpHistory::DeviceOpHistory() : tenantUid(cloudTenantUid()) {}
