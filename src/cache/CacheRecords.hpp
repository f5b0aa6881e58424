#pragma once
// The record maps of every cached model class: which field each column of its
// table holds and in which text form (see CacheRecordMap). The writers and
// the row readers of NWCacheStore both use these, so a value is read back
// with the encoding it was written in. Built once; any thread.
#include "app/model/Device.hpp"
#include "app/model/GatewayDevice.hpp"
#include "app/model/Place.hpp"
#include "app/model/SmartBatten.hpp"
#include "app/model/SmartDevice.hpp"
#include "app/model/SmartFan.hpp"
#include "app/model/WifiFan.hpp"
#include "cache/CacheRecordMap.hpp"

namespace CacheRecords {

const CacheRecordMap<Place>& place();
const CacheRecordMap<Floor>& floor();
const CacheRecordMap<Room>& room();
const CacheRecordMap<SmartDevice>& switchboard();
const CacheRecordMap<::Device>& device();
const CacheRecordMap<SmartBatten>& batten();
const CacheRecordMap<SmartFan>& fan();
const CacheRecordMap<GatewayDevice>& gateway();
const CacheRecordMap<WifiFan>& wifiFan();

}  // namespace CacheRecords
