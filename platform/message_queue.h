// The message queue and the key-state table both backends keep.  The queue is
// first in, first out and may be posted to from any thread (the music
// sequencer posts its end notice from the audio thread); a full queue drops
// what is posted, as a desktop's does.  The key table follows the key messages
// as the program takes them, not as they are posted, so that GetKeyState
// agrees with the messages handled so far.
//
// Each backend turns its own events into messages with EnqueueMessage and
// builds PeekMessage on TakeMessage; GetKeyState, DispatchMessage,
// DefWindowProc and PostQuitMessage are defined once, in message_queue.cpp.
#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace pf::queue {

void EnqueueMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Takes the oldest message into `out` (may be null) and notes a key message in
// the key table; false when the queue is empty.
bool TakeMessage(Message* out);
int QueuedCount();
// Empties the queue and releases every key (a fresh program's state).
void ClearMessagesAndKeys();

}  // namespace pf::queue
