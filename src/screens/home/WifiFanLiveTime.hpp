#pragma once
// A Wi-Fi fan's live-status time in the cache (none: not connected), written
// on the cache's queue so that it never races the queue's other work. Does
// nothing while the cache is not open. Any thread.
#include <optional>
#include <string>

void storeWifiFanLiveTime(const std::string& macAddress, std::optional<double> time);
