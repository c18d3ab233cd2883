// A fontconfig configuration of a test's own, for a child process in which
// fontconfig has not started yet: it lists only the fonts the test names, so
// the faces the game asks for can be missing on a machine that has them.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace font_config {

class OnlyFonts {
public:
    // `fonts`: a folder, one font file (linked into a folder of this
    // process's own), or null for no font at all.
    explicit OnlyFonts(const char* fonts) {
        const std::string stem = "/tmp/orv_text_fonts_" + std::to_string(getpid());
        config_ = stem + ".conf";
        std::string dir;
        struct stat st {};
        if (fonts && stat(fonts, &st) == 0 && S_ISDIR(st.st_mode)) {
            dir = fonts;
        } else if (fonts) {
            folder_ = stem + "_dir";
            mkdir(folder_.c_str(), 0700);
            const std::string name = fonts;
            link_ = folder_ + name.substr(name.rfind('/'));
            if (symlink(fonts, link_.c_str()) != 0) link_.clear();
            dir = folder_;
        }
        if (std::FILE* f = std::fopen(config_.c_str(), "w")) {
            std::fputs("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>", f);
            if (!dir.empty()) std::fprintf(f, "<dir>%s</dir>", dir.c_str());
            std::fputs("</fontconfig>\n", f);
            std::fclose(f);
        }
        setenv("FONTCONFIG_FILE", config_.c_str(), 1);
    }
    ~OnlyFonts() { Remove(); }
    // Children end with std::exit, which runs no destructor: they call this.
    void Remove() {
        if (!link_.empty()) unlink(link_.c_str());
        if (!folder_.empty()) rmdir(folder_.c_str());
        if (!config_.empty()) unlink(config_.c_str());
        link_.clear();
        folder_.clear();
        config_.clear();
    }
    OnlyFonts(const OnlyFonts&) = delete;
    OnlyFonts& operator=(const OnlyFonts&) = delete;

private:
    std::string config_, folder_, link_;
};

}  // namespace font_config
