#pragma once
// What the phone does with the device part of a cloud answer (a command
// answer or a live-status record): gateway answers become notifications,
// state frames at most 30 seconds old go to ServiceUtility with the instant
// the gateway heard them (and so to the cache and "UpdateSwitchesUI", unless
// the board has given a newer state since), Wi-Fi device reports become
// notifications or state frames. Main thread.
#include <optional>
#include <string>

#include "app/model/LiveStatus.hpp"
#include "platform/Json.hpp"

void dispatchPayload(const Payload& payload);

// A whole text read as a decimal integer; nothing otherwise.
std::optional<int64_t> decimalValue(const std::string& text);

// A command answer: a JSON object with "code". Anything else is a failure.
std::optional<platform::Json> commandAnswerObject(const std::optional<platform::Json>& reply);
