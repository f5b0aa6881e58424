#pragma once
// The room and load types a user can choose, in the icon grid's order, and
// the normalised form of a type (blanks removed, lower case) from which its
// icon names are made ("Washing Machine" -> "washingmachine_on").
#include <array>
#include <string>
#include <string_view>

inline constexpr std::array<std::string_view, 14> kRoomTypes = {
    "Living Room", "Bedroom",   "Kitchen",     "Dining",     "Study",      "Balcony",    "Bathroom",
    "Kidsroom",    "Stairs",    "Guestroom",   "Parentsroom", "Pooja Room", "Store Room", "Garage"};

inline constexpr std::array<std::string_view, 23> kLoadTypes = {
    "Light",        "Socket",      "Geyser",   "AC",           "Fan",           "Refrigerator",     "Washing Machine",
    "Exhaust",      "Television",  "Mixer",    "MicroWave",    "Music System",  "Motor Starter",    "USB Socket",
    "Chandelier",   "Night Foot Light", "Table Lamp", "Toaster", "Dishwasher", "WiFi", "Air Purifier", "Curtain",
    "Blank Switch"};

std::string normalisedType(std::string_view type);
