// The message queue and key-state table shared by the backends, and the calls
// of the message loop that do not depend on a backend.
#include "platform/message_queue.h"

#include <cstring>
#include <mutex>

namespace pf::queue {

namespace {

constexpr int kQueueCapacity = 4096;

std::mutex queueLock;
Message queue[kQueueCapacity];
int queueHead;
int queueCount;

// Only the program's thread takes messages, so only it touches this table.
uint8_t keyTable[256];

void NoteKeyTaken(const Message& msg) {
    bool down;
    switch (msg.message) {
        case kMsgKeyDown: case kMsgSysKeyDown: down = true; break;
        case kMsgKeyUp: case kMsgSysKeyUp: down = false; break;
        default: return;
    }
    uint8_t& entry = keyTable[msg.wParam & 0xFF];
    if (down && (entry & 0x80) == 0) entry ^= 0x01;  // the toggle flips on each new press
    entry = static_cast<uint8_t>(down ? (entry | 0x80) : (entry & ~0x80));
}

}  // namespace

void EnqueueMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard<std::mutex> hold(queueLock);
    if (queueCount == kQueueCapacity) return;  // a full queue drops, as a desktop's does
    queue[(queueHead + queueCount) % kQueueCapacity] = Message{message, wParam, lParam};
    ++queueCount;
}

bool TakeMessage(Message* out) {
    Message msg;
    {
        std::lock_guard<std::mutex> hold(queueLock);
        if (queueCount == 0) return false;
        msg = queue[queueHead];
        queueHead = (queueHead + 1) % kQueueCapacity;
        --queueCount;
    }
    NoteKeyTaken(msg);
    if (out) *out = msg;
    return true;
}

int QueuedCount() {
    std::lock_guard<std::mutex> hold(queueLock);
    return queueCount;
}

void ClearMessagesAndKeys() {
    std::lock_guard<std::mutex> hold(queueLock);
    queueHead = 0;
    queueCount = 0;
    std::memset(keyTable, 0, sizeof keyTable);
}

}  // namespace pf::queue

namespace pf {

void PostQuitMessage(int code) { PostMessage(kMsgQuit, static_cast<uintptr_t>(code), 0); }

intptr_t DispatchMessage(const Message& msg) { return SendMessage(msg.message, msg.wParam, msg.lParam); }

intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t) {
    switch (message) {
        case kMsgClose: DestroyMainWindow(); return 0;
        case kMsgSysCommand:
            if ((wParam & 0xFFF0) == 0xF060) SendMessage(kMsgClose, 0, 0);  // the close command
            return 0;
        default: return 0;
    }
}

int16_t GetKeyState(int virtualKey) {
    uint8_t entry = queue::keyTable[virtualKey & 0xFF];
    int16_t result = (entry & 0x80) ? static_cast<int16_t>(0xFF80) : 0;
    return static_cast<int16_t>(result | (entry & 0x01));
}

}  // namespace pf
