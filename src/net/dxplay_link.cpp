/*
 * Sends a record from our own player to one id, and drops it without a word while no session is
 * open.
 */
#include "net/dxplay_link.h"

namespace vantorix {

void DXPlayLink::Send(uint32_t toId, const void* data, size_t size, bool guaranteed) {
  if (!session_.SessionOpen()) return;
  session_.Send(session_.OwnPlayer().Id, toId, guaranteed, data, size);
}

}  // namespace vantorix
