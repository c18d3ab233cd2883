// The headless message queue: order, key state as seen by taken messages,
// system keys, mouse packing, double-clicks, posting from another thread.
#include "platform/headless/headless.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace hl = pf::headless;

namespace {

// Collects every queued message in the order PeekMessage hands them out; each call removes one,
// and the loop ends when it reports an empty queue.
std::vector<pf::Message> TakeAll() {
    std::vector<pf::Message> taken;
    pf::Message msg;
    while (pf::PeekMessage(&msg)) taken.push_back(msg);
    return taken;
}

// GetKeyState is negative while a key is down, so the 0x80 bit of its low byte is tested rather
// than the sign.
bool KeyDown(int vk) { return (pf::GetKeyState(vk) & 0x80) != 0; }

}  // namespace

// Application messages, a key from the headless backend and the quit are interleaved, so the quit
// must not jump ahead of earlier posts; its exit code travels in wParam.
TEST(Messages, PostedMessagesComeOutInOrder) {
    hl::ResetBackend();
    pf::PostMessage(0x400, 1, 10);
    hl::PostKeyDown('A');
    pf::PostMessage(0x401, 2, 20);
    pf::PostQuitMessage(7);
    auto taken = TakeAll();
    ASSERT_EQ(taken.size(), 4u);
    EXPECT_EQ(taken[0].message, 0x400u);
    EXPECT_EQ(taken[0].lParam, 10);
    EXPECT_EQ(taken[1].message, pf::kMsgKeyDown);
    EXPECT_EQ(taken[1].wParam, static_cast<uintptr_t>('A'));
    EXPECT_EQ(taken[2].message, 0x401u);
    EXPECT_EQ(taken[3].message, pf::kMsgQuit);
    EXPECT_EQ(taken[3].wParam, 7u);
    pf::Message msg;
    EXPECT_FALSE(pf::PeekMessage(&msg));
}

// The key state changes when a message is taken, not when it is posted, so a queued key-up leaves
// the key down until it is taken.
TEST(Messages, KeyStateFollowsOnlyTakenMessages) {
    hl::ResetBackend();
    hl::PostKeyDown(pf::kVkLeft);
    EXPECT_FALSE(KeyDown(pf::kVkLeft));  // still in the queue
    pf::Message msg;
    ASSERT_TRUE(pf::PeekMessage(&msg));
    EXPECT_TRUE(KeyDown(pf::kVkLeft));
    EXPECT_LT(pf::GetKeyState(pf::kVkLeft), 0);  // the high bit too, as the classic call
    hl::PostKeyUp(pf::kVkLeft);
    EXPECT_TRUE(KeyDown(pf::kVkLeft));
    ASSERT_TRUE(pf::PeekMessage(&msg));
    EXPECT_EQ(msg.message, pf::kMsgKeyUp);
    EXPECT_FALSE(KeyDown(pf::kVkLeft));
}

TEST(Messages, AltCombinationsAndF10AreSystemKeys) {
    struct Case {
        int modifier;  // 0: none
        int key;
        uint32_t expected;
    };
    const Case cases[] = {
        {0, pf::kVkF10, pf::kMsgSysKeyDown},
        {0, pf::kVkMenu, pf::kMsgSysKeyDown},
        {pf::kVkMenu, pf::kVkF1 + 3, pf::kMsgSysKeyDown},  // Alt+F4
        {pf::kVkMenu, pf::kVkReturn, pf::kMsgSysKeyDown},
        {pf::kVkShift, pf::kVkF1 + 3, pf::kMsgKeyDown},
        {0, pf::kVkEscape, pf::kMsgKeyDown},
        {pf::kVkControl, 'C', pf::kMsgKeyDown},
    };
    // The backend is reset for each case, so a modifier held in one case cannot turn the next
    // case's key into a system key.
    for (const Case& c : cases) {
        hl::ResetBackend();
        if (c.modifier != 0) hl::PostKeyDown(c.modifier);
        hl::PostKeyDown(c.key);
        // The modifier's own message comes first, so only the last message is the one the case
        // predicts.
        auto taken = TakeAll();
        ASSERT_FALSE(taken.empty());
        EXPECT_EQ(taken.back().message, c.expected) << "key " << c.key << " with " << c.modifier;
        EXPECT_TRUE(KeyDown(c.key));
    }
}

TEST(Messages, AutoRepeatKeyDownsKeepTheKeyDown) {
    hl::ResetBackend();
    hl::PostKeyDown(pf::kVkSpace);
    hl::PostKeyDown(pf::kVkSpace, true);
    hl::PostKeyDown(pf::kVkSpace, true);
    auto taken = TakeAll();
    ASSERT_EQ(taken.size(), 3u);
    for (const auto& m : taken) EXPECT_EQ(m.message, pf::kMsgKeyDown);
    // Bit 30 of lParam is clear on the first press and set on the repeats that follow it.
    EXPECT_EQ(taken[0].lParam & (intptr_t{1} << 30), 0);
    EXPECT_NE(taken[2].lParam & (intptr_t{1} << 30), 0);
    EXPECT_TRUE(KeyDown(pf::kVkSpace));
}

// x fills the low 16 bits of lParam and y the high 16; -1 is cut to 16 bits and reads back as
// 0xFFFF.
TEST(Messages, MouseMovePacksSixteenBitFields) {
    hl::ResetBackend();
    hl::PostMouseMove(300, 65535);
    hl::PostMouseMove(-1, 2);
    std::vector<pf::Message> taken;
    for (const pf::Message& m : TakeAll()) {
        // Set-cursor messages may come between the moves and are only checked for their kind.
        if (m.message == pf::kMsgMouseMove) taken.push_back(m);
        else EXPECT_EQ(m.message, pf::kMsgSetCursor);
    }
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].lParam & 0xFFFF, 300);
    EXPECT_EQ((taken[0].lParam >> 16) & 0xFFFF, 65535);
    EXPECT_EQ(taken[1].lParam & 0xFFFF, 0xFFFF);
    EXPECT_EQ((taken[1].lParam >> 16) & 0xFFFF, 2);
}

TEST(Messages, SecondQuickPressIsADoubleClickAndTheThirdIsNot) {
    hl::ResetBackend();
    uint32_t kinds[6];
    // Three press-and-release pairs 100 ms apart on the headless clock: the second press becomes a
    // double-click, and the third, following a double-click, is a plain press.
    for (int i = 0; i < 3; ++i) {
        hl::PostMouseButton(hl::kLeftButton, true);
        hl::PostMouseButton(hl::kLeftButton, false);
        hl::AdvanceClockMs(100);
    }
    auto taken = TakeAll();
    ASSERT_EQ(taken.size(), 6u);
    for (int i = 0; i < 6; ++i) kinds[i] = taken[i].message;
    EXPECT_EQ(kinds[0], pf::kMsgLButtonDown);
    EXPECT_EQ(kinds[2], pf::kMsgLButtonDblClk);
    EXPECT_EQ(kinds[4], pf::kMsgLButtonDown);
    EXPECT_EQ(kinds[5], pf::kMsgLButtonUp);

    hl::AdvanceClockMs(2000);  // a slow second press is a plain press
    hl::PostMouseButton(hl::kRightButton, true);
    // 600 ms between presses is too slow for a double-click, so both right presses stay plain.
    hl::AdvanceClockMs(600);
    hl::PostMouseButton(hl::kRightButton, true);
    taken = TakeAll();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1].message, pf::kMsgRButtonDown);
}

TEST(Messages, PostingFromAnotherThreadLosesNothing) {
    hl::ResetBackend();
    constexpr int kEach = 1000;
    // The other thread posts lParam 0, 1, 2 and so on, while this thread drains between its own
    // posts, so taking and posting overlap.
    std::thread other([] {
        for (int i = 0; i < kEach; ++i) pf::PostMessage(pf::kMsgMciNotify, pf::kMciNotifySuccessful, i);
    });
    int fromThread = 0, fromHere = 0;
    intptr_t lastSeen = -1;
    bool ordered = true;
    // Takes what is queued, counting each side's messages and checking that
    // the other thread's arrive in the order it posted them.
    auto drain = [&] {
        pf::Message msg;
        while (pf::PeekMessage(&msg)) {
            if (msg.message == pf::kMsgMciNotify) {
                // lastSeen starts at -1, so the first message from the other thread must carry 0
                // and each later one the next number.
                ordered = ordered && msg.lParam == lastSeen + 1;
                lastSeen = msg.lParam;
                ++fromThread;
            } else {
                ++fromHere;
            }
        }
    };
    for (int i = 0; i < kEach; ++i) {
        pf::PostMessage(0x400, 0, i);
        drain();
    }
    other.join();
    drain();
    EXPECT_EQ(fromThread, kEach);
    EXPECT_EQ(fromHere, kEach);
    EXPECT_TRUE(ordered);
}

TEST(Messages, DestroyingTheWindowSendsDestroyAtOnce) {
    hl::ResetBackend();
    // The proc is a captureless lambda turned into a function pointer, so the count must be static
    // rather than captured.
    static int destroys;
    destroys = 0;
    pf::WindowDesc desc;
    desc.title = "ORVANTE";
    desc.fullScreen = false;
    desc.clientWidth = 360;
    desc.clientHeight = 480;
    desc.proc = [](uint32_t m, uintptr_t w, intptr_t l) -> intptr_t {
        if (m == pf::kMsgDestroy) ++destroys;
        return pf::DefWindowProc(m, w, l);
    };
    ASSERT_TRUE(pf::CreateMainWindow(desc));
    // The headless screen centres the window: (1024 - 360) / 2 = 332 and (768 - 480) / 2 = 144.
    EXPECT_EQ(hl::WindowX(), (1024 - 360) / 2);
    EXPECT_EQ(hl::WindowY(), (768 - 480) / 2);
    EXPECT_STREQ(hl::WindowTitle(), "ORVANTE");
    pf::SendMessage(pf::kMsgClose, 0, 0);  // the default for close destroys the window
    EXPECT_EQ(destroys, 1);
    EXPECT_FALSE(pf::MainWindowExists());
    // The window is already gone, so destroying it again must not send a second destroy.
    pf::DestroyMainWindow();
    EXPECT_EQ(destroys, 1);
}

TEST(Resources, TheIconIsCompiledInAndTestsCanAddEntries) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(pf::FindResource(pf::ResourceType::Icon, "main", &data, &size));
    // The icon is a bitmap file: at least the 54 bytes of its two headers, the letters BM, then
    // its total size as a little-endian number.
    ASSERT_GE(size, 54u);
    EXPECT_EQ(data[0], 'B');
    EXPECT_EQ(data[1], 'M');
    EXPECT_EQ(data[2] | data[3] << 8 | data[4] << 16 | data[5] << 24, static_cast<int>(size));
    EXPECT_FALSE(pf::FindResource(pf::ResourceType::Bitmap, "MAIN", &data, &size));

    // Static, because the table keeps the caller's pointer, as the check that data equals bytes
    // shows.
    static const uint8_t bytes[] = {1, 2, 3};
    pf::RegisterResource(pf::ResourceType::Wave, "SOUND/SHOT.WAV", bytes, sizeof bytes);
    // Names match without regard to case, but the type must match too.
    ASSERT_TRUE(pf::FindResource(pf::ResourceType::Wave, "sound/shot.wav", &data, &size));
    EXPECT_EQ(data, bytes);
    EXPECT_EQ(size, 3u);
    EXPECT_FALSE(pf::FindResource(pf::ResourceType::RawData, "SOUND/SHOT.WAV", &data, &size));
    pf::ClearRegisteredResources();
    EXPECT_FALSE(pf::FindResource(pf::ResourceType::Wave, "SOUND/SHOT.WAV", &data, &size));
}
