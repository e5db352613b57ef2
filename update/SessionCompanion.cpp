// The port on loan from the companion test program.
#include "companion/Companion.h"
#include "platform/Clock.h"
#include "update/UpdateSession.h"

void CUpdateSession::AskCompanionForPort(int port) {
    if (AskCompanionToRelease(port)) m_companionPort = port;
    // Also when the port is still borrowed from an earlier request: give the companion time
    // to close it.
    if (m_companionPort != -1) platform::CurrentClock().Wait(1000);
}

void CUpdateSession::ReturnPortToCompanion() {
    if (m_companionPort == -1) return;
    TellCompanionPortFree(m_companionPort);
    m_companionPort = -1;
}
