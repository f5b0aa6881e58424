#pragma once
// The sensor-type table: the 68 names under which the sensor and actuator
// messages of the cloud bearer carry a sensor type, index 0 "unknown" to 67
// "generic_3_byte_typed" (index 60 is spelled "soil_moisure" on the wire).
// Every sensor-type field of those messages converts by this one table.
//
// The mesh numbers its sensor types 1 to 64 like the table and the three
// typed generic types 250 to 252, which the table holds at 65 to 67; the
// conversions between the two numberings live beside the table. Constant;
// safe from any thread.
#include <cstdint>
#include <optional>
#include <string_view>

inline constexpr std::string_view kRIVOzavSensorTypeNames[] = {
    "unknown",  // 0
    "internal_air_temperature",  // 1
    "external_air_temperature",  // 2
    "desired_air_temperature",  // 3
    "internal_humidity",  // 4
    "external_humidity",  // 5
    "external_dewpoint",  // 6
    "internal_door",  // 7
    "external_door",  // 8
    "internal_window",  // 9
    "external_window",  // 10
    "solar_energy",  // 11
    "number_of_activations",  // 12
    "fridge_temperature",  // 13
    "desired_fridge_temperature",  // 14
    "freezer_temperature",  // 15
    "desired_freezer_temperature",  // 16
    "oven_temperature",  // 17
    "desired_oven_temperature",  // 18
    "seat_occupied",  // 19
    "washing_machine_state",  // 20
    "dish_washer_state",  // 21
    "clothes_dryer_state",  // 22
    "toaster_state",  // 23
    "carbon_dioxide",  // 24
    "carbon_monoxide",  // 25
    "smoke",  // 26
    "water_level",  // 27
    "hot_water_temperature",  // 28
    "cold_water_temperature",  // 29
    "desired_water_temperature",  // 30
    "cooker_hob_back_left_state",  // 31
    "desired_cooker_hob_back_left_state",  // 32
    "cooker_hob_front_left_state",  // 33
    "desired_cooker_hob_front_left_state",  // 34
    "cooker_hob_back_middle_state",  // 35
    "desired_cooker_hob_back_middle_state",  // 36
    "cooker_hob_front_middle_state",  // 37
    "desired_cooker_hob_front_middle_state",  // 38
    "cooker_hob_back_right_state",  // 39
    "desired_cooker_hob_back_right_state",  // 40
    "cooker_hob_front_right_state",  // 41
    "desired_cooker_hob_front_right_state",  // 42
    "desired_wakeup_alarm_time",  // 43
    "desired_second_wakeup_alarm_time",  // 44
    "passive_infrared_state",  // 45
    "water_flowing",  // 46
    "desired_water_flow",  // 47
    "audio_level",  // 48
    "desired_audio_level",  // 49
    "fan_speed",  // 50
    "desired_fan_speed",  // 51
    "wind_speed",  // 52
    "wind_speed_gust",  // 53
    "wind_direction",  // 54
    "wind_direction_gust",  // 55
    "rain_fall_last_hour",  // 56
    "rain_fall_today",  // 57
    "barometric_pressure",  // 58
    "soil_temperature",  // 59
    "soil_moisure",  // 60
    "window_cover_position",  // 61
    "desired_window_cover_position",  // 62
    "generic_1_byte",  // 63
    "generic_2_byte",  // 64
    "generic_1_byte_typed",  // 65
    "generic_2_byte_typed",  // 66
    "generic_3_byte_typed",  // 67
};

class RIVOzavSensorTypeTable {
 public:
  static constexpr int64_t kCount = 68;
  // The table index of a mesh sensor type: 0 to 64 unchanged, 250 to 252
  // as 65 to 67; none for any other number.
  static std::optional<int64_t> indexForMeshType(uint32_t meshType);
  // The mesh sensor type of a table index: 0 to 64 unchanged, 65 to 67 as
  // 250 to 252; none outside the table.
  static std::optional<uint16_t> meshTypeForIndex(int64_t index);
};
