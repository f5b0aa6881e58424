/*
 * Gives the one resettable shared instance of the broker slot.
 */
#include "connectivity/MqttCommunicationHandler.hpp"

#include "platform/Singletons.hpp"

MqttCommunicationHandler& MqttCommunicationHandler::shared() {
  return platform::ResettableSingleton<MqttCommunicationHandler>::get();
}
