#pragma once
// The two ways the application can reach devices.
enum class AppModeEnum { bluetoothOnly, bluetoothAndGateway };
