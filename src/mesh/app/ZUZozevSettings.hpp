#pragma once
// The mesh layer's per-place settings: the bridge connect mode, the listen
// mode, the retry interval and count, and the cloud tenancy and mesh ids.
// They live in the selected place's settings record of the place store; each
// setter saves at once and posts a notification whose name is also the
// user-info key of the new value, with this object as its object. Only the
// connect mode is also kept here (the last value set). Main thread only.
#include <cstdint>
#include <string>

#include "platform/Value.hpp"

class ZUZozevSettings {
 public:
  static constexpr const char* kBridgeConnectionMode = "DIZ_BRIDGE_CONNECTION_MODE";
  static constexpr const char* kBridgeListenMode = "DIZ_BRIDGE_LISTEN_MODE";
  static constexpr const char* kRetryInterval = "RETRY_INTERVAL_NUMBER";
  static constexpr const char* kRetryCount = "RETRY_COUNT_NUMBER";
  static constexpr const char* kHostId = "HOST_ID_NUMBER";
  static constexpr const char* kCloudTenancy = "DIZ_CLOUD_TENANCY_NUMBER";
  static constexpr const char* kCloudMesh = "DIZ_CLOUD_MESH_NUMBER";

  static ZUZozevSettings& sharedInstance();

  // Stored in memory always; in the place's record (saved, posted) when a
  // place with settings is selected.
  void setBleConnectMode(int32_t mode);
  // The record's mode; 2 without a selected place's settings.
  int32_t getBleConnectMode() const;
  void setBleListenMode(uint64_t mode);
  // The record's mode; 1 without a selected place's settings.
  uint64_t getBleListenMode() const;
  void setRetryInterval(const platform::Value& interval);
  void setRetryCount(const platform::Value& count);
  // Saves and posts whether or not a place is selected; nothing holds it.
  void setHostID(const platform::Value& hostId);
  void setCloudTenancyID(const std::string& tenancy);
  void setCloudMeshID(const std::string& mesh);

  int32_t connectionMode() const { return connectionMode_; }

 private:
  // Stores `value` in the selected place's settings, saves and posts;
  // nothing without them.
  void store(const char* attribute, const char* notification, const platform::Value& value);
  void post(const char* notification, const platform::Value& value);

  int32_t connectionMode_ = 0;
};
