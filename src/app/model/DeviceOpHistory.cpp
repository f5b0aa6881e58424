#include "app/model/DeviceOpHistory.hpp"

#include "platform/Settings.hpp"

std::string cloudTenantUid() { return platform::Settings::string("cloud.tenantUid", "pwwxyslqx"); }

DeviceOpHistory::DeviceOpHistory() : tenantUid(cloudTenantUid()) {}
