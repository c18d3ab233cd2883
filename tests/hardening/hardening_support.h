// What the fault and soak tests share: a started game driven frame by frame
// on the headless backend, start-up faults applied after the backend's own
// reset, and a copy of the data folder with chosen files missing or damaged.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/el.h"
#include "game/bosses.h"
#include "game/game.h"
#include "platform/headless/headless.h"
#include "platform/headless/hl_audio.h"
#include "platform/headless/hl_display.h"
#include "platform/platform.h"
#include "platform/surface.h"

namespace hardening {

namespace hl = pf::headless;
namespace fs = std::filesystem;

inline constexpr int kVkReturn = 13, kVkShift = 16, kVkEscape = 27, kVkO = 79;

inline bool HaveDataFolder() {
    return fs::exists(fs::path(pf::ProgramDir()) / "IMAGE/TITLEC.BMP");
}

inline std::string BoxText(int i) {
    const hl::RecordedBox* b = hl::Box(i);
    return b != nullptr ? b->text : "";
}

// ---- start-up faults.  StartProgram resets the backend, which clears every
// fault; a reset hook registered here runs after the backend's own hooks and
// sets the fault of the next start.
inline void (*&PendingFault())() {
    static void (*fault)() = nullptr;
    return fault;
}
inline void ApplyPendingFault() {
    if (PendingFault() != nullptr) PendingFault()();
}
inline bool StartWithFault(void (*fault)()) {
    static const bool registered = (hl::RegisterResetHook(&ApplyPendingFault), true);
    (void)registered;
    PendingFault() = fault;
    bool running = hl::StartProgram();
    PendingFault() = nullptr;
    return running;
}

// ---- a copy of the data folder: every file a symbolic link to the real
// one, except those replaced (by other bytes, or by nothing: missing).  The
// engine's program folder points at the copy while the object lives.
class DataFolderCopy {
public:
    using Replacements = std::map<std::string, std::optional<std::vector<uint8_t>>>;

    explicit DataFolderCopy(const Replacements& replaced) : saved_(pf::ProgramDir()) {
        const fs::path real = saved_;
        char pattern[] = "/tmp/orv_hardening_XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        root_ = pattern;
        for (const char* folder : {"IMAGE", "SOUND", "MIDI"}) {
            for (const auto& entry : fs::recursive_directory_iterator(real / folder)) {
                const fs::path rel = fs::relative(entry.path(), real);
                if (entry.is_directory()) {
                    fs::create_directories(root_ / rel);
                    continue;
                }
                fs::create_directories((root_ / rel).parent_path());
                auto it = replaced.find(rel.generic_string());
                if (it == replaced.end()) {
                    fs::create_symlink(entry.path(), root_ / rel);
                } else if (it->second.has_value()) {
                    std::FILE* f = std::fopen((root_ / rel).c_str(), "wb");
                    if (f == nullptr) continue;
                    if (!it->second->empty()) std::fwrite(it->second->data(), 1, it->second->size(), f);
                    std::fclose(f);
                }
            }
        }
        // ProgramDir() hands out its own static buffer, read on every asset
        // path; pointing it elsewhere is how the game is made to see the copy.
        const std::string dir = root_.string() + "/";
        if (dir.size() < 200) std::strcpy(const_cast<char*>(pf::ProgramDir()), dir.c_str());
        ok_ = dir.size() < 200;
    }
    ~DataFolderCopy() {
        std::strcpy(const_cast<char*>(pf::ProgramDir()), saved_.c_str());
        if (!root_.empty()) fs::remove_all(root_);
    }
    bool ok() const { return ok_; }

private:
    std::string saved_;
    fs::path root_;
    bool ok_ = false;
};

inline std::vector<uint8_t> ReadDataFile(const char* name) {
    std::vector<uint8_t> v;
    std::FILE* f = std::fopen((std::string(pf::ProgramDir()) + name).c_str(), "rb");
    if (f == nullptr) return v;
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) v.insert(v.end(), buffer, buffer + n);
    std::fclose(f);
    return v;
}

// ---- driving the game
inline void Tap(int vk) {
    hl::PostKeyDown(vk);
    hl::RunFrame();
    hl::PostKeyUp(vk);
}

// From the title into the first stage with the ship made undying (key O),
// then frames of `stepUs` until the first boss is in its attack windows.
inline bool PlayToFirstBoss() {
    hl::SetFrameStepUs(16000);
    if (!hl::RunFrame() || scene != 1) return false;
    Tap(kVkO);
    Tap(kVkReturn);
    if (scene != 2) return false;
    hl::SetFrameStepUs(100000);
    for (int i = 0; i < 2000 && stageClock < 1800.0f; ++i) {
        if (!hl::RunFrame()) return false;
    }
    hl::SetFrameStepUs(16000);
    for (int i = 0; i < 4000 && !(boss1.hitPoints > 0.0f && boss1.hitPoints < 1010.0f && boss1.y >= 0.0f); ++i) {
        if (!hl::RunFrame()) return false;
    }
    return scene == 2 && stageClock > 1460.0f && boss1.hitPoints > 0.0f;
}

// Slots 4 to 499 that hold a loaded picture (not a surface of CreateObject).
inline bool IsPictureSlot(int i) {
    const SpriteSlot& s = spriteSlots[i];
    return s.surface != nullptr && s.name[0] != '\0' && std::strcmp(s.name, "*") != 0;
}

inline uint64_t SurfaceHash(pf::Surface* s) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < s->height; ++y) {
        const uint8_t* row = s->pixels + static_cast<ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->width * s->bitsPerPixel / 8; ++x) h = (h ^ row[x]) * 1099511628211ull;
    }
    return h;
}

}  // namespace hardening
