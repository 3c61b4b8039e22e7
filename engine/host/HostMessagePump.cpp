/*
 * Runs HostMessages::Pump on each Update, which delivers the queued messages.
 */
#include "engine/host/HostMessagePump.h"

#include "engine/host/HostMessages.h"

namespace engine {

void HostMessagePump::Update() {
    HostMessages::Pump();
}

}  // namespace engine
