// The software mixer through the headless audio output: levels, volume in
// hundredths of a decibel, pan, resampling, play-once, the buffer formats it
// accepts, and a missing device.
#include "platform/mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/headless/hl_audio.h"

namespace hl = pf::headless;

namespace {

// Fixture giving each test a freshly created sound device. SetUp clears the missing-device flag
// that NoDeviceMeansNoMixer sets, and shuts sound down before creating the device. TearDown shuts
// sound down again after every test.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        hl::SetAudioDeviceMissing(false);
        pf::ShutDownSound();
        device = pf::CreateSoundDevice();
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override { pf::ShutDownSound(); }

    // Builds a 16-bit PCM buffer (format tag 1) filled with the given samples. Bytes per second
    // are rate × 2 × channels and the block is 2 × channels, so mono at 44100 gives 88200 and 2.
    // The whole buffer is locked from offset 0 and only the first part is copied. Returns nullptr
    // when creation is refused.
    pf::SoundBuffer* Make16(int channels, uint32_t rate, const std::vector<int16_t>& samples) {
        pf::WaveFormat f{1, static_cast<uint16_t>(channels), rate, rate * 2 * channels,
                         static_cast<uint16_t>(2 * channels), 16, 0};
        const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
        pf::SoundBuffer* b = pf::CreateSoundBuffer(device, f, bytes);
        if (!b) return nullptr;
        void *p1, *p2;
        uint32_t n1, n2;
        EXPECT_TRUE(pf::LockSoundBuffer(b, 0, bytes, &p1, &n1, &p2, &n2));
        std::memcpy(p1, samples.data(), n1);
        pf::UnlockSoundBuffer(b);
        return b;
    }

    // The output is interleaved stereo, so the vector holds frames × 2 samples. It is prefilled
    // with 12345 so that any sample the mixer leaves unwritten shows up instead of passing as
    // silence.
    std::vector<int16_t> Pull(int frames) {
        std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
        EXPECT_EQ(hl::PullAudio(out.data(), frames), frames);
        return out;
    }

    pf::SoundDevice* device = nullptr;
};

}  // namespace

TEST_F(Mixer, SilenceWhenNothingPlays) {
    // Every sample must be overwritten with 0; the 12345 fill would fail this otherwise.
    for (int16_t s : Pull(300)) ASSERT_EQ(s, 0);
}

TEST_F(Mixer, MonoBufferPlaysOnceAtItsLevelOnBothChannels) {
    pf::SoundBuffer* b = Make16(1, 44100, std::vector<int16_t>(100, 8000));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(pf::IsSoundPlaying(b));
    ASSERT_TRUE(pf::PlaySoundBuffer(b, false));
    auto out = Pull(150);
    // The buffer holds 100 frames at the output rate, so frames 0 to 98 must carry the level.
    // Frames 99 and 100 are left unchecked at the boundary, and frame 101 onward must be silent.
    for (int i = 0; i < 99; ++i) {
        EXPECT_NEAR(out[2 * i], 8000, 2) << i;
        EXPECT_NEAR(out[2 * i + 1], 8000, 2) << i;
    }
    for (int i = 101; i < 150; ++i) EXPECT_EQ(out[2 * i], 0) << i;
    EXPECT_FALSE(pf::IsSoundPlaying(b));
    // Rewound and started again, it plays once more.
    ASSERT_TRUE(pf::SetSoundPosition(b, 0));
    ASSERT_TRUE(pf::PlaySoundBuffer(b, false));
    out = Pull(10);
    EXPECT_NEAR(out[0], 8000, 2);
}

TEST_F(Mixer, StopHaltsAndPositionPicksTheRestartPoint) {
    // Frame i holds 10 × i, so a sample's value tells which frame is playing: frame 500 reads
    // 5000.
    std::vector<int16_t> ramp(1000);
    for (int i = 0; i < 1000; ++i) ramp[i] = static_cast<int16_t>(i * 10);
    pf::SoundBuffer* b = Make16(1, 44100, ramp);
    ASSERT_TRUE(pf::PlaySoundBuffer(b, false));
    Pull(100);
    EXPECT_EQ(pf::GetSoundPosition(b), 200u);  // 100 frames of 2 bytes
    ASSERT_TRUE(pf::StopSoundBuffer(b));
    for (int16_t s : Pull(20)) ASSERT_EQ(s, 0);
    ASSERT_TRUE(pf::SetSoundPosition(b, 1000));  // frame 500
    ASSERT_TRUE(pf::PlaySoundBuffer(b, false));
    EXPECT_NEAR(Pull(1)[0], 5000, 2);
    // The buffer is 1000 frames × 2 bytes = 2000 bytes, so a position equal to the length is
    // refused.
    EXPECT_FALSE(pf::SetSoundPosition(b, 2000));  // past the end
}

TEST_F(Mixer, VolumeIsHundredthsOfADecibel) {
    // The expected gain is 10^(volume/2000): -600 gives 10^-0.3 ≈ 0.501, -2000 gives 0.1 and -4000
    // gives 0.01. -10000 must be silent. Only 0 down to -10000 is accepted.
    struct Case {
        int32_t volume;
        double gain;
    } cases[] = {{0, 1.0}, {-600, 0.501}, {-2000, 0.1}, {-4000, 0.01}, {-10000, 0.0}};
    pf::SoundBuffer* b = Make16(1, 44100, std::vector<int16_t>(1000, 20000));
    for (const Case& c : cases) {
        ASSERT_TRUE(pf::SetSoundVolume(b, c.volume));
        pf::SetSoundPosition(b, 0);
        pf::PlaySoundBuffer(b, false);
        // Index 4 is frame 2's left sample. The tolerance is 0.2% of 20000 plus 1, which is 41.
        EXPECT_NEAR(Pull(10)[4], 20000 * c.gain, 20000 * 0.002 + 1) << c.volume;
        pf::StopSoundBuffer(b);
    }
    EXPECT_FALSE(pf::SetSoundVolume(b, 1));
    EXPECT_FALSE(pf::SetSoundVolume(b, -10001));
}

TEST_F(Mixer, PanAttenuatesTheFarSide) {
    // Pan uses the volume's decibel scale on the far side only. A positive pan cuts the left (2000
    // gives 0.1), a negative pan cuts the right (-600 gives 0.501), and ±10000 silences that side.
    struct Case {
        int32_t pan;
        double left, right;
    } cases[] = {{0, 1, 1}, {10000, 0, 1}, {-10000, 1, 0}, {2000, 0.1, 1}, {-600, 1, 0.501}};
    pf::SoundBuffer* b = Make16(1, 44100, std::vector<int16_t>(1000, 20000));
    for (const Case& c : cases) {
        ASSERT_TRUE(pf::SetSoundPan(b, c.pan));
        pf::SetSoundPosition(b, 0);
        pf::PlaySoundBuffer(b, false);
        auto out = Pull(4);
        EXPECT_NEAR(out[2], 20000 * c.left, 50) << c.pan;
        EXPECT_NEAR(out[3], 20000 * c.right, 50) << c.pan;
        pf::StopSoundBuffer(b);
    }
    EXPECT_FALSE(pf::SetSoundPan(b, 10001));
}

TEST_F(Mixer, FrequencyResamplesAndIsReported) {
    // Each 22050 Hz source frame spans two output frames, so 441 frames last 882. The checks at
    // 870 and 890 straddle that end, as 430 and 450 straddle 441.
    pf::SoundBuffer* b = Make16(1, 22050, std::vector<int16_t>(441, 10000));
    uint32_t hz = 0;
    ASSERT_TRUE(pf::GetSoundFrequency(b, &hz));
    EXPECT_EQ(hz, 22050u);
    // 441 frames at 22050 Hz last 882 output frames at 44100 Hz.
    pf::PlaySoundBuffer(b, false);
    auto out = Pull(1000);
    EXPECT_NE(out[2 * 870], 0);
    EXPECT_EQ(out[2 * 890], 0);
    // At 44100 Hz the same data lasts 441 frames.
    ASSERT_TRUE(pf::SetSoundFrequency(b, 44100));
    pf::GetSoundFrequency(b, &hz);
    EXPECT_EQ(hz, 44100u);
    pf::SetSoundPosition(b, 0);
    pf::PlaySoundBuffer(b, false);
    out = Pull(1000);
    EXPECT_NE(out[2 * 430], 0);
    EXPECT_EQ(out[2 * 450], 0);
    // 0 goes back to the format's own rate; out of range is refused.
    ASSERT_TRUE(pf::SetSoundFrequency(b, 0));
    pf::GetSoundFrequency(b, &hz);
    EXPECT_EQ(hz, 22050u);
    // The accepted rates are 100 to 200000, with 0 meaning the format's own rate.
    EXPECT_FALSE(pf::SetSoundFrequency(b, 99));
    EXPECT_FALSE(pf::SetSoundFrequency(b, 200001));
}

TEST_F(Mixer, EightBitStereoKeepsItsChannels) {
    // 8-bit samples are unsigned around 0x80. 0xC0 is 64 above, +0.5 of full scale, which gives
    // 16384; 0x40 gives -16384. Frame 5's two different values show left and right are kept apart.
    pf::WaveFormat f{1, 2, 44100, 88200, 2, 8, 0};
    pf::SoundBuffer* b = pf::CreateSoundBuffer(device, f, 200);
    ASSERT_NE(b, nullptr);
    void *p1, *p2;
    uint32_t n1, n2;
    ASSERT_TRUE(pf::LockSoundBuffer(b, 0, 200, &p1, &n1, &p2, &n2));
    uint8_t* d = static_cast<uint8_t*>(p1);
    for (int i = 0; i < 100; ++i) {
        d[2 * i] = 0xC0;      // +0.5
        d[2 * i + 1] = 0x40;  // -0.5
    }
    pf::PlaySoundBuffer(b, false);
    auto out = Pull(10);
    EXPECT_NEAR(out[10], 16384, 2);
    EXPECT_NEAR(out[11], -16384, 2);
}

TEST_F(Mixer, OverlappingBuffersAddUpAndClip) {
    pf::SoundBuffer* a = Make16(1, 44100, std::vector<int16_t>(100, 20000));
    pf::SoundBuffer* b = Make16(1, 44100, std::vector<int16_t>(100, 20000));
    pf::PlaySoundBuffer(a, false);
    pf::PlaySoundBuffer(b, false);
    // 20000 + 20000 = 40000 exceeds int16, so the sum must saturate at 32767 instead of wrapping.
    EXPECT_EQ(Pull(5)[0], 32767);
}

TEST_F(Mixer, LockWrapsPastTheEndInTwoParts) {
    pf::SoundBuffer* b = Make16(1, 44100, std::vector<int16_t>(50, 0));  // 100 bytes
    void *p1, *p2;
    uint32_t n1, n2;
    // Of 40 bytes from offset 80 in a 100-byte buffer, 20 run to the end and 20 wrap to the start.
    // p2 is therefore the buffer start, 80 bytes before p1.
    ASSERT_TRUE(pf::LockSoundBuffer(b, 80, 40, &p1, &n1, &p2, &n2));
    EXPECT_EQ(n1, 20u);
    EXPECT_EQ(n2, 20u);
    EXPECT_EQ(static_cast<uint8_t*>(p1) - static_cast<uint8_t*>(p2), 80);
    // 101 bytes exceeds the buffer, and a failed lock sets p1 to nullptr. An offset equal to the
    // size (100) fails too.
    EXPECT_FALSE(pf::LockSoundBuffer(b, 0, 101, &p1, &n1, &p2, &n2));
    EXPECT_EQ(p1, nullptr);
    EXPECT_FALSE(pf::LockSoundBuffer(b, 100, 1, &p1, &n1, &p2, &n2));
}

TEST_F(Mixer, RefusesFormatsItCannotMix) {
    // Each case breaks exactly one rule: tag not 1, more than 2 channels, bits other than 8 or 16,
    // rate outside 100 to 200000, block 2 where 16-bit stereo needs 4, zero bytes, or 0x10000000
    // bytes.
    struct Case {
        const char* what;
        pf::WaveFormat format;
        uint32_t bytes;
    } cases[] = {
        {"not PCM", {2, 1, 44100, 88200, 2, 16, 0}, 100},
        {"three channels", {1, 3, 44100, 264600, 6, 16, 0}, 96},
        {"24-bit", {1, 1, 44100, 132300, 3, 24, 0}, 99},
        {"rate too low", {1, 1, 99, 198, 2, 16, 0}, 100},
        {"rate too high", {1, 1, 200001, 400002, 2, 16, 0}, 100},
        {"block size wrong", {1, 2, 44100, 176400, 2, 16, 0}, 100},
        {"empty", {1, 1, 44100, 88200, 2, 16, 0}, 0},
        {"huge", {1, 1, 44100, 88200, 2, 16, 0}, 0x10000000},
    };
    for (const Case& c : cases) EXPECT_EQ(pf::CreateSoundBuffer(device, c.format, c.bytes), nullptr) << c.what;
}

TEST_F(Mixer, PrimaryBufferHoldsTheDeviceFormatAndDoesNotPlay) {
    // The primary buffer reports the device rate, 44100, and cannot be played.
    pf::SoundBuffer* p = pf::CreatePrimaryBuffer(device);
    ASSERT_NE(p, nullptr);
    uint32_t hz = 0;
    EXPECT_TRUE(pf::GetSoundFrequency(p, &hz));
    EXPECT_EQ(hz, 44100u);
    EXPECT_FALSE(pf::PlaySoundBuffer(p, false));
}

// A plain test, so the fixture's SetUp does not run. With the device marked missing, creation
// fails and a pull delivers 0 frames. The flag is cleared again at the end.
TEST(MixerDevice, NoDeviceMeansNoMixer) {
    pf::ShutDownSound();
    hl::SetAudioDeviceMissing(true);
    EXPECT_EQ(pf::CreateSoundDevice(), nullptr);
    EXPECT_FALSE(pf::SoundDeviceOpen());
    int16_t out[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(hl::PullAudio(out, 4), 0);
    hl::SetAudioDeviceMissing(false);
}

TEST_F(Mixer, LessThanOneFrameOfDataPlaysNothing) {
    // A 16-bit stereo frame is 4 bytes, so a 3-byte buffer holds no whole frame. Even when played
    // with the flag true, it yields silence and reports not playing.
    pf::WaveFormat f{1, 2, 44100, 176400, 4, 16, 0};
    pf::SoundBuffer* b = pf::CreateSoundBuffer(device, f, 3);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(pf::PlaySoundBuffer(b, true));
    for (int16_t s : Pull(64)) ASSERT_EQ(s, 0);
    EXPECT_FALSE(pf::IsSoundPlaying(b));
}
