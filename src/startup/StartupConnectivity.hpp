#pragma once
// What start-up, the foreground refresh and sign-out ask of the connectivity
// layer (command routing, the Bluetooth bridge monitor, the Internet command
// handler and the Wi-Fi monitor), each behind one small function so that the
// application delegate reads as its steps. Main thread only.
#include "app/model/ConnectionError.hpp"

// Makes the shared Bluetooth routing manager (the delegate holds it from its
// construction, before launch).
void makeBluetoothRoutingManager();

// Registers the connectivity layer into the seams of the layers below it
// (bridge and Bluetooth reports of the mesh app layer). Start-up, once.
void setUpConnectivity();

// Foreground refresh: makes sure the connectivity manager exists, then has the
// Internet command handler fetch the live status at once (it does so only
// when a gateway or a Wi-Fi device exists and the Internet is reachable).
void refreshLiveStatus();

// Sign-out: gives the screen in front (the connectivity manager's status
// message delegate, when one is set) the status code with its kind.
void reportConnectivityStatus(ConnectionError code, DeviceIdentifier kind);
