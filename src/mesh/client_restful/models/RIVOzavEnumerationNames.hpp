/*
 * Holds every enumerated field's name table as a list whose order alone fixes each name's number:
 * the first name is 0, the next 1, and so on. Each list is expanded twice, into text by
 * RIVOZAV_NAME_TABLE and into enum constants by RIVOzavEnumerations.hpp. Adding, removing or
 * reordering a name here therefore shifts the numbers of every later name in both.
 */
#pragma once
// The name tables of the message objects' enumerated fields, each written
// once as a list macro: LIST(X, P) expands X(P, Name) for every name in
// table order, so that the descriptors' name tables and the enumeration
// types of RIVOzavEnumerations.hpp are made from the same list and cannot
// differ. A name is also the suffix of its enumeration constant.
#include <string_view>

// One name as its text; a name table is {LIST(RIVOZAV_ENUM_TEXT, _)}.
#define RIVOZAV_ENUM_TEXT(Prefix, Name) std::string_view(#Name),
// _ fills the prefix that RIVOZAV_ENUM_TEXT ignores, and the trailing comma is allowed in a brace
// list; for example, the file-type list gives {std::string_view("partial_image"),
// std::string_view("full_image"), std::string_view("others"),}.
#define RIVOZAV_NAME_TABLE(LIST) {LIST(RIVOZAV_ENUM_TEXT, _)}

// ABSOLUTE_NO_REPEAT is 0 and RELATIVE_REPEAT 3.
#define RIVOZAV_ACTION_TIME_TYPE_NAMES(X, P) \
  X(P, ABSOLUTE_NO_REPEAT) X(P, ABSOLUTE_REPEAT) X(P, RELATIVE_NO_REPEAT) X(P, RELATIVE_REPEAT)
// Pending 0 and Completed 1, matching the envelope table's first two names but without TimeOut.
#define RIVOZAV_ASSET_DATA_DATA_STATUS_NAMES(X, P) X(P, Pending) X(P, Completed)
// False is 0 and True 1; this list is kept apart from the identical tuning list.
#define RIVOZAV_BATTERY_ATTENTION_FALSE_TRUE_NAMES(X, P) X(P, False) X(P, True)
// Names keep their case and become constant suffixes exactly as written, so LTE_direct, the fifth
// name, gives a constant ending in BeaconTypeEnumLTE_direct with the value 4.
#define RIVOZAV_BEACON_TYPE_NAMES(X, P) \
  X(P, DIZ) X(P, iBeacon) X(P, Eddystone_URL) X(P, Eddystone_UID) X(P, LTE_direct) X(P, Lumicast)
// active 0 and inactive 1, the same numbers as in the update list, which adds deleted as 2.
#define RIVOZAV_CLOUD_CONFIG_CREATE_STATE_NAMES(X, P) X(P, active) X(P, inactive)
#define RIVOZAV_CLOUD_CONFIG_UPDATE_STATE_NAMES(X, P) X(P, active) X(P, inactive) X(P, deleted)
// not_started is 0 and failed 4.
#define RIVOZAV_CLOUD_TENANCY_ASSOC_FLOW_STATE_NAMES(X, P) \
  X(P, not_started) X(P, initiated) X(P, in_progress) X(P, complete) X(P, failed)
#define RIVOZAV_CLOUD_TENANCY_BLACKLIST_STATE_NAMES(X, P) \
  X(P, Not_Listed) X(P, Reset_Not_Sent) X(P, Reset_Sent) X(P, Reset_Timedout)
#define RIVOZAV_CLOUD_TENANCY_CREATE_STATE_NAMES(X, P) X(P, active) X(P, inactive)
// GET is 0 and DELETE 4.
#define RIVOZAV_CLOUD_TENANCY_LINK_METHOD_NAMES(X, P) X(P, GET) X(P, POST) X(P, PUT) X(P, PATCH) X(P, DELETE)
// Seven names, 0 to 6, used by both info fields of the configuration messages.
#define RIVOZAV_CONFIG_MODEL_INFO_NAMES(X, P) \
  X(P, UUID_low) X(P, UUID_high) X(P, Model_low) X(P, Model_high) X(P, VID_PID_Version) X(P, Appearance) \
  X(P, LastETag)
// Pending 0, Completed 1, TimeOut 2; every ResponseStatus row uses this list except DataReceived
// and RegisterRespOpcodes.
#define RIVOZAV_ENVELOPE_STATUS_NAMES(X, P) X(P, Pending) X(P, Completed) X(P, TimeOut)
#define RIVOZAV_FILE_TYPE_NAMES(X, P) X(P, partial_image) X(P, full_image) X(P, others)
// The first three names and numbers match the envelope list; Failure adds 3.
#define RIVOZAV_OPCODE_REPLY_REGISTER_STATUS_NAMES(X, P) X(P, Pending) X(P, Completed) X(P, TimeOut) X(P, Failure)
#define RIVOZAV_POWER_LIGHT_POWER_STATE_NAMES(X, P) X(P, Off) X(P, On) X(P, Standby) X(P, OnFromStandby)
// The numbered comments only document the positions, since the value comes from order; inserting a
// name shifts every later value, and the comments must then be renumbered by hand.
#define RIVOZAV_SENSOR_TYPE_NAMES(X, P) \
  X(P, unknown) /* 0 */ \
  X(P, internal_air_temperature) /* 1 */ \
  X(P, external_air_temperature) /* 2 */ \
  X(P, desired_air_temperature) /* 3 */ \
  X(P, internal_humidity) /* 4 */ \
  X(P, external_humidity) /* 5 */ \
  X(P, external_dewpoint) /* 6 */ \
  X(P, internal_door) /* 7 */ \
  X(P, external_door) /* 8 */ \
  X(P, internal_window) /* 9 */ \
  X(P, external_window) /* 10 */ \
  X(P, solar_energy) /* 11 */ \
  X(P, number_of_activations) /* 12 */ \
  X(P, fridge_temperature) /* 13 */ \
  X(P, desired_fridge_temperature) /* 14 */ \
  X(P, freezer_temperature) /* 15 */ \
  X(P, desired_freezer_temperature) /* 16 */ \
  X(P, oven_temperature) /* 17 */ \
  X(P, desired_oven_temperature) /* 18 */ \
  X(P, seat_occupied) /* 19 */ \
  X(P, washing_machine_state) /* 20 */ \
  X(P, dish_washer_state) /* 21 */ \
  X(P, clothes_dryer_state) /* 22 */ \
  X(P, toaster_state) /* 23 */ \
  X(P, carbon_dioxide) /* 24 */ \
  X(P, carbon_monoxide) /* 25 */ \
  X(P, smoke) /* 26 */ \
  X(P, water_level) /* 27 */ \
  X(P, hot_water_temperature) /* 28 */ \
  X(P, cold_water_temperature) /* 29 */ \
  X(P, desired_water_temperature) /* 30 */ \
  X(P, cooker_hob_back_left_state) /* 31 */ \
  X(P, desired_cooker_hob_back_left_state) /* 32 */ \
  X(P, cooker_hob_front_left_state) /* 33 */ \
  X(P, desired_cooker_hob_front_left_state) /* 34 */ \
  X(P, cooker_hob_back_middle_state) /* 35 */ \
  X(P, desired_cooker_hob_back_middle_state) /* 36 */ \
  X(P, cooker_hob_front_middle_state) /* 37 */ \
  X(P, desired_cooker_hob_front_middle_state) /* 38 */ \
  X(P, cooker_hob_back_right_state) /* 39 */ \
  X(P, desired_cooker_hob_back_right_state) /* 40 */ \
  X(P, cooker_hob_front_right_state) /* 41 */ \
  X(P, desired_cooker_hob_front_right_state) /* 42 */ \
  X(P, desired_wakeup_alarm_time) /* 43 */ \
  X(P, desired_second_wakeup_alarm_time) /* 44 */ \
  X(P, passive_infrared_state) /* 45 */ \
  X(P, water_flowing) /* 46 */ \
  X(P, desired_water_flow) /* 47 */ \
  X(P, audio_level) /* 48 */ \
  X(P, desired_audio_level) /* 49 */ \
  X(P, fan_speed) /* 50 */ \
  X(P, desired_fan_speed) /* 51 */ \
  X(P, wind_speed) /* 52 */ \
  X(P, wind_speed_gust) /* 53 */ \
  X(P, wind_direction) /* 54 */ \
  X(P, wind_direction_gust) /* 55 */ \
  X(P, rain_fall_last_hour) /* 56 */ \
  X(P, rain_fall_today) /* 57 */ \
  X(P, barometric_pressure) /* 58 */ \
  X(P, soil_temperature) /* 59 */ \
  X(P, soil_moisure) /* 60 */ \
  X(P, window_cover_position) /* 61 */ \
  X(P, desired_window_cover_position) /* 62 */ \
  X(P, generic_1_byte) /* 63 */ \
  X(P, generic_2_byte) /* 64 */ \
  X(P, generic_1_byte_typed) /* 65 */ \
  X(P, generic_2_byte_typed) /* 66 */ \
  X(P, generic_3_byte_typed) /* 67 */
// success is 0 here, unlike the envelope lists, where 0 is Pending.
#define RIVOZAV_TRANSFER_STATUS_NAMES(X, P) X(P, success) X(P, in_progress) X(P, failure)
#define RIVOZAV_TUNING_PING_FALSE_TRUE_NAMES(X, P) X(P, False) X(P, True)
