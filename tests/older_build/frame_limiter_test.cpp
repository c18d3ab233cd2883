// The older configuration's frame limiter: its period on each clock, the calls
// it withholds, a millisecond-clock wrap, and how the main loop and the scenes
// behave when frames are withheld.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/el.h"
#include "game/game.h"
#include "game/assets.h"
#include "game/ending.h"
#include "engine/frame_limiter.h"
#include "platform/surface.h"
#include "platform/headless/headless.h"

namespace hl = pf::headless;

namespace {

class FrameLimiterTest : public ::testing::Test {
protected:
    void SetUp() override { hl::ResetBackend(); }
    void TearDown() override {
        hl::SetPerfCounterAvailable(true);
        hl::SetPerfFrequency(1000000);
        hl::ResetBackend();
    }
};

TEST_F(FrameLimiterTest, TenMegahertzCounterGivesAPeriodOf166666Ticks) {
    hl::SetPerfFrequency(10000000);
    elSystem::InitFrameLimiter(60);
    frameLimiter.enabled = 1;
    EXPECT_EQ(frameLimiter.usesCounter, 1);
    EXPECT_EQ(frameLimiter.period, 166666);

    hl::AdvanceClockUs(16666);  // 166660 ticks: not yet
    EXPECT_EQ(elSystem::WaitFrame(), 0);
    hl::AdvanceClockUs(1);      // 166670 ticks
    EXPECT_EQ(elSystem::WaitFrame(), 1);
}

TEST_F(FrameLimiterTest, MillisecondClockGivesSixteenMillisecondPeriods) {
    hl::SetPerfCounterAvailable(false);
    elSystem::InitFrameLimiter(60);
    frameLimiter.enabled = 1;
    EXPECT_EQ(frameLimiter.usesCounter, 0);
    EXPECT_EQ(frameLimiter.period, 16);

    hl::AdvanceClockMs(15);
    EXPECT_EQ(elSystem::WaitFrame(), 0);
    hl::AdvanceClockMs(1);
    EXPECT_EQ(elSystem::WaitFrame(), 1);
    EXPECT_FLOAT_EQ(frameTime, 0.016f);
}

TEST_F(FrameLimiterTest, SecondCallRightAfterAGrantedFrameIsWithheld) {
    elSystem::InitFrameLimiter(60);
    frameLimiter.enabled = 1;
    hl::AdvanceClockMs(20);
    EXPECT_EQ(elSystem::WaitFrame(), 1);
    EXPECT_EQ(elSystem::WaitFrame(), 0);
    hl::AdvanceClockMs(5);
    EXPECT_EQ(elSystem::WaitFrame(), 0);
}

TEST_F(FrameLimiterTest, FrameTimeCountsFromThePreviousGrantedFrame) {
    elSystem::InitFrameLimiter(60);
    frameLimiter.enabled = 1;
    hl::AdvanceClockMs(17);
    ASSERT_EQ(elSystem::WaitFrame(), 1);
    hl::AdvanceClockMs(10);
    ASSERT_EQ(elSystem::WaitFrame(), 0);  // withheld calls do not move the base
    hl::AdvanceClockMs(15);
    ASSERT_EQ(elSystem::WaitFrame(), 1);
    EXPECT_FLOAT_EQ(frameTime, 0.025f);
}

TEST_F(FrameLimiterTest, MillisecondWrapWithholdsOneCallThenRunsAPeriodLater) {
    hl::SetPerfCounterAvailable(false);
    hl::SetClockMs(0xFFFFFFF0u);
    elSystem::InitFrameLimiter(60);
    frameLimiter.enabled = 1;

    hl::AdvanceClockMs(0x20);  // the clock wraps to 0x10
    EXPECT_EQ(elSystem::WaitFrame(), 0);
    hl::AdvanceClockMs(15);
    EXPECT_EQ(elSystem::WaitFrame(), 0);
    hl::AdvanceClockMs(1);
    EXPECT_EQ(elSystem::WaitFrame(), 1);
    hl::AdvanceClockMs(16);
    EXPECT_EQ(elSystem::WaitFrame(), 1);
}

TEST_F(FrameLimiterTest, RebasedFrameTimeCountsFromTheRebaseNotTheLastFrame) {
    elSystem::InitFrameLimiter(60);
    frameLimiter.enabled = 1;
    hl::AdvanceClockMs(20);
    ASSERT_EQ(elSystem::WaitFrame(), 1);
    hl::AdvanceClockMs(5000);
    elSystem::RebaseFrameLimiterTime();
    hl::AdvanceClockMs(3);
    ASSERT_EQ(elSystem::WaitFrame(), 1);  // the period counts from the last frame still
    EXPECT_FLOAT_EQ(frameTime, 0.003f);
}

TEST_F(FrameLimiterTest, RateZeroGrantsEveryCall) {
    elSystem::InitFrameLimiter(0);
    frameLimiter.enabled = 1;
    EXPECT_EQ(frameLimiter.period, 0);
    EXPECT_EQ(elSystem::WaitFrame(), 1);
    EXPECT_EQ(elSystem::WaitFrame(), 1);
}

// ---- the main loop and the scenes under the limiter

class OlderProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        hl::ResetBackend();
        ASSERT_TRUE(hl::StartProgram());
        transitionProgress = 0;
    }
    void TearDown() override { hl::ResetBackend(); }

    // Runs loop passes until the limiter has granted one scene frame.
    void RunGrantedFrame() {
        const uint64_t before = hl::VBlankCount();
        for (int i = 0; i < 1000 && hl::VBlankCount() == before; ++i) {
            hl::AdvanceClockMs(1);
            ASSERT_NE(hl::RunPass(), 0);
        }
        ASSERT_GT(hl::VBlankCount(), before) << "no frame was granted";
    }
    // Runs loop passes that the limiter withholds (no time passes).
    void RunWithheldPasses(int count) {
        const uint64_t before = hl::VBlankCount();
        for (int i = 0; i < count; ++i) ASSERT_NE(hl::RunPass(), 0);
        ASSERT_EQ(hl::VBlankCount(), before);
    }
};

TEST_F(OlderProgramTest, AssetsAreAskedForInSystemMemory) {
    // Pictures with mode 1 and the screen with mode 2 both mean system memory.
    ASSERT_NE(TITLEC, 0);
    EXPECT_EQ(spriteSlots[TITLEC].surface->memory, pf::SurfaceMemory::System);
    EXPECT_EQ(backBuffer->memory, pf::SurfaceMemory::System);
}

TEST_F(OlderProgramTest, EnterSwitchIsSeenByTheStagesFirstGrantedFrame) {
    RunGrantedFrame();
    hl::PostKeyDown(13);
    RunGrantedFrame();  // the title handles Enter and switches
    ASSERT_EQ(scene, 2);
    paused = 1;          // only the stage's entry work clears it
    RunWithheldPasses(5);
    EXPECT_EQ(stageClock, 0.0f);
    RunGrantedFrame();
    EXPECT_EQ(paused, 0);
    EXPECT_GT(stageClock, 0.0f);
}

TEST_F(OlderProgramTest, TBetweenGrantedFramesRunsTheTitlesFirstFrameWork) {
    RunGrantedFrame();
    hl::PostKeyDown(13);
    RunGrantedFrame();
    RunGrantedFrame();
    ASSERT_EQ(scene, 2);
    hl::PostKeyDown(84);  // T
    RunWithheldPasses(3);
    ASSERT_EQ(scene, 1);
    noDeath = 1;          // the title's first frame puts the title flags back
    RunWithheldPasses(3);
    EXPECT_EQ(noDeath, 1);
    RunGrantedFrame();
    EXPECT_EQ(noDeath, 0);
}

TEST_F(OlderProgramTest, RunFrameLetsTimePassUntilTheLimiterGrantsOne) {
    const uint64_t start = hl::ClockUs();
    ASSERT_TRUE(hl::RunFrame());
    EXPECT_EQ(hl::FramesRun(), 1u);
    EXPECT_EQ(hl::VBlankCount(), 1u);
    // Held for 17 ms (the period is 16.667 ms), then one title frame with its
    // present and its 5 ms sleep.
    EXPECT_FLOAT_EQ(frameTime, 0.017f);
    EXPECT_GE(hl::ClockUs() - start, 17000u + 5000u);
}

TEST_F(OlderProgramTest, ScenesOutsideOneToFourAskNoLimiterAndRunNoFirstFrameStep) {
    RunGrantedFrame();
    for (int value : {0, 5, -1, 99}) {
        scene = value;
        prevScene = 0;
        sceneChanged = 0;
        const int64_t lastAsked = frameLimiter.latestReading;
        hl::AdvanceClockMs(100);  // long past the period
        EXPECT_EQ(hl::RunPass(), hl::kPassHeld) << value;
        EXPECT_EQ(frameLimiter.latestReading, lastAsked) << value;
        EXPECT_EQ(prevScene, 0) << value;
        EXPECT_EQ(sceneChanged, 0) << value;
    }
    EXPECT_EQ(hl::FramesRun(), 1u);
}

TEST_F(OlderProgramTest, ComingBackMeasuresTheFrameTimeFromTheReactivation) {
    if (!kProfileFullScreen) GTEST_SKIP() << "a windowed profile runs on while inactive";
    RunGrantedFrame();
    hl::PostActivate(false);
    ASSERT_EQ(hl::RunPass(), hl::kPassMessage);
    ASSERT_EQ(hl::RunPass(), hl::kPassWaited);
    hl::AdvanceClockMs(5000);
    hl::PostActivate(true);
    ASSERT_EQ(hl::RunPass(), hl::kPassMessage);
    ASSERT_EQ(hl::RunPass(), hl::kPassFrame);  // the period passed long ago
    EXPECT_EQ(frameTime, 0.0f);
}

TEST_F(OlderProgramTest, EscEndsTheProgramWithOneShutdown) {
    RunGrantedFrame();
    hl::PostKeyDown(27);
    EXPECT_TRUE(hl::RunUntilQuit());
    EXPECT_FALSE(hl::ProgramRunning());
    EXPECT_EQ(shutdownDone, 1);
    EXPECT_EQ(hl::BoxCount(), 0);
}

}  // namespace

namespace {

// The title and the ending sleep after their present in this configuration;
// on the headless clock a sleep is time that passes, so a frame that slept
// ends that long after the vertical-blank tick its present waited for.
bool IsVBlankTick(uint64_t us) {
    const uint64_t n = us * 60 / 1000000;
    return (n * 1000000 + 59) / 60 == us;
}

TEST_F(OlderProgramTest, TitleAndEndingSleepAfterTheirPresentAndStagesDoNot) {
    RunGrantedFrame();
    RunGrantedFrame();
    EXPECT_TRUE(IsVBlankTick(hl::ClockUs() - 5000)) << hl::ClockUs();

    scene = 2;
    prevScene = 0;
    RunGrantedFrame();
    RunGrantedFrame();
    EXPECT_TRUE(IsVBlankTick(hl::ClockUs())) << hl::ClockUs();

    scene = 4;
    prevScene = 0;
    RunGrantedFrame();
    RunGrantedFrame();
    EXPECT_TRUE(IsVBlankTick(hl::ClockUs() - 10000)) << hl::ClockUs();
}

TEST_F(OlderProgramTest, CreditsCarryTheOlderYear) {
    EXPECT_NE(std::strstr(CreditLine(0), "2011"), nullptr) << CreditLine(0);
    EXPECT_NE(std::strstr(CreditLine(5), "2011"), nullptr) << CreditLine(5);
    EXPECT_EQ(std::strstr(CreditLine(0), "2012"), nullptr) << CreditLine(0);
}

}  // namespace
