// Shared by the SDL backend tests: a throwaway assets folder with pictures whose colours are known, a
// log catcher, and a small scene builder (a camera looking at the origin).
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"

namespace zel::testing_sdl {

// No display of any kind: the backend must not need one.
inline void forget_display() {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A folder that is removed with the object.
class TempAssets {
public:
    TempAssets() {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("zel_sdl_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root_ / "sheets" / "test");
        // Quarters of pure colour: top-left red, top-right green, bottom-left blue, bottom-right white.
        write("sheets/test/quarters.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
              R"(<rect x="0" y="0" width="50" height="50" fill="#ff0000"/>)"
              R"(<rect x="50" y="0" width="50" height="50" fill="#00ff00"/>)"
              R"(<rect x="0" y="50" width="50" height="50" fill="#0000ff"/>)"
              R"(<rect x="50" y="50" width="50" height="50" fill="#ffffff"/></svg>)");
        write("sheets/test/white.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
              R"(<rect x="0" y="0" width="100" height="100" fill="#ffffff"/></svg>)");
        write("sheets/test/wide.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="3in" height="1in" viewBox="0 0 3 1">)"
              R"(<rect width="3" height="1" fill="#ffffff"/></svg>)");
        write("sheets/test/broken.svg", "<svg width=\"100\" height=\"100\"><rect");
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    std::string dir() const { return root_.string(); }
    std::string path(const std::string& rel) const { return (root_ / rel).string(); }
    void write(const std::string& rel, const std::string& text) const {
        std::filesystem::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }

private:
    std::filesystem::path root_;
};

// Collects diagnostic lines while alive.
class LogCatcher {
public:
    LogCatcher() {
        previous_ = set_log_sink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~LogCatcher() { set_log_sink(std::move(previous_)); }
    LogCatcher(const LogCatcher&) = delete;
    LogCatcher& operator=(const LogCatcher&) = delete;
    std::size_t count_containing(std::string_view s) const {
        std::size_t n = 0;
        for (const auto& l : lines) n += l.find(s) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    LogSink previous_;
};

// A 200 x 200 screen looking at the square -5..5 (so 20 pixels per unit) over a dark blue background.
inline constexpr Color kBackground{0, 0, 0.25f, 1};

inline Camera& add_camera(World& w, float size = 5) {
    w.set_screen_size({200, 200});
    GameObject& o = w.create("Main Camera");
    o.transform().set_local_position({0, 0, -10});
    Camera& cam = o.add<Camera>();
    cam.size = size;
    cam.background = kBackground;
    return cam;
}

inline SpriteRenderer& add_sprite(World& w, const std::string& sheet, const std::string& name, Vec3 at,
                                  Vec2 size = {}) {
    GameObject& o = w.create(name);
    o.transform().set_local_position(at);
    SpriteRenderer& sr = o.add<SpriteRenderer>();
    sr.sprite = {sheet, name};
    sr.size = size;
    return sr;
}

}  // namespace zel::testing_sdl
