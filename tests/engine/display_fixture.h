// A display set up on the headless backend for the display tests, with small
// helpers to make BMP pictures and read pixels back.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/el.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_audio.h"
#include "platform/headless/hl_display.h"
#include "platform/platform.h"
#include "platform/surface.h"

namespace display_test {

using pf::headless::DisplayFormat;

inline void Put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = static_cast<uint8_t>(x);
    v[at + 1] = static_cast<uint8_t>(x >> 8);
}
inline void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

// A 24-bit bottom-up BMP file of w x h pixels of 0x00RRGGBB, top row first.
inline std::vector<uint8_t> MakeBmp24(int w, int h, const std::vector<uint32_t>& pixels) {
    size_t stride = ((w * 24 + 31) / 32) * 4;
    std::vector<uint8_t> v(54 + stride * h, 0);
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 2, static_cast<uint32_t>(v.size()));
    Put32(v, 10, 54);
    Put32(v, 14, 40);
    Put32(v, 18, static_cast<uint32_t>(w));
    Put32(v, 22, static_cast<uint32_t>(h));
    Put16(v, 26, 1);
    Put16(v, 28, 24);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = v.data() + 54 + stride * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            uint32_t c = pixels[static_cast<size_t>(y) * w + x];
            row[3 * x] = static_cast<uint8_t>(c);
            row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
            row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
        }
    }
    return v;
}

inline std::vector<uint32_t> Solid(int w, int h, uint32_t rgb) {
    return std::vector<uint32_t>(static_cast<size_t>(w) * h, rgb);
}

// Resource data must outlive its registration; the fixture keeps it here.
inline std::deque<std::vector<uint8_t>>& ResourceStore() {
    static std::deque<std::vector<uint8_t>> store;
    return store;
}

inline void RegisterBitmap(const std::string& name, std::vector<uint8_t> data) {
    ResourceStore().push_back(std::move(data));
    const std::vector<uint8_t>& kept = ResourceStore().back();
    pf::RegisterResource(pf::ResourceType::Bitmap, name.c_str(), kept.data(),
                         static_cast<uint32_t>(kept.size()));
}

inline std::string FullPath(const std::string& name) { return elSystem::GetProgramDir() + name; }

inline uint32_t Pixel(pf::Surface* s, int x, int y) { return pf::ReadPixel(s, x, y); }

inline int BoxCount() { return pf::headless::BoxCount(); }
inline std::string BoxText(int i) {
    const pf::headless::RecordedBox* b = pf::headless::Box(i);
    return b != nullptr ? b->text : "";
}
inline std::string LastBox() { return BoxText(BoxCount() - 1); }

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { StartDisplay(DisplayFormat::Rgb565); }
    void TearDown() override {
        elDraw::Release();
        pf::ClearRegisteredResources();
        ResourceStore().clear();
        packFileName[0] = '\0';
    }

    // A fresh display of the default profile's size with the play field clip.
    void StartDisplay(DisplayFormat format, int full = 1, int memoryMode = 1) {
        elDraw::Release();
        pf::ClearRegisteredResources();
        pf::headless::ResetBackend();
        pf::headless::SetDisplayFormat(format);
        shutdownDone = 0;
        closingState = 0;
        fullScreen = full;
        windowX = 0;
        windowY = 0;
        transitionType = transitionSteps = transitionProgress = transitionDirection = 0;
        transitionTileSlot = 0;
        vsyncWait = 1;
        elDraw::SetLoadColorKey(0);
        packFileName[0] = '\0';
        ASSERT_EQ(elDraw::Screen(kWidth, kHeight, memoryMode), 1);
        elDraw::SetClip(kFieldLeft, 0, kFieldLeft + 360, kHeight);
        ASSERT_EQ(BoxCount(), 0);
    }

    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;
    static constexpr int kFieldLeft = 220;
};

// A folder name beside the program that belongs to this test process alone:
// ctest runs test programs side by side, and a folder shared between them
// would be written, read and removed by several at once.
inline std::string FolderOfThisProcess(const std::string& prefix) {
    return prefix + std::to_string(static_cast<long>(getpid())) + "/";
}

// Writes `bytes` as `folder` + `name` beside the program (making the folder)
// and returns that name as the game gives it, relative to the program.
inline std::string WriteFileBeside(const std::string& folder, const std::string& name,
                                   const std::vector<uint8_t>& bytes) {
    const std::string dir = std::string(elSystem::GetProgramDir()) + folder;
    mkdir(dir.c_str(), 0755);
    FILE* f = std::fopen((dir + name).c_str(), "wb");
    if (f) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return folder + name;
}

// Removes a folder made by WriteFileBeside; the shell's result, 0 when done.
inline int RemoveFolderBeside(const std::string& folder) {
    const std::string cmd = "rm -rf '" + std::string(elSystem::GetProgramDir()) + folder + "'";
    return std::system(cmd.c_str());
}

// Pulls `frames` stereo frames from the headless audio device and returns the
// largest magnitude among them.
inline int PullPeak(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    pf::headless::PullAudio(out.data(), frames);
    int peak = 0;
    for (int16_t s : out) {
        const int magnitude = std::abs(static_cast<int>(s));
        if (magnitude > peak) peak = magnitude;
    }
    return peak;
}

}  // namespace display_test
