/*
 * Keeps a pointer to the installed host without owning it, and by default releases connections
 * handed over.
 */
#include "frontend/FrontEndHost.h"

#include "platform/SocketConnection.h"

namespace {
FrontEndHost* gHost = nullptr;
}

FrontEndHost* GetFrontEndHost() { return gHost; }
// Passing null uninstalls the host; the previous one is not deleted.
void SetFrontEndHost(FrontEndHost* host) { gHost = host; }

void FrontEndHost::TakeConnectionToHost(SocketConnection* connection) { ReleaseConnection(connection); }
void FrontEndHost::TakeJoinedConnection(SocketConnection* connection) { ReleaseConnection(connection); }
