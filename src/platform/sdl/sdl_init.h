// The one place that starts and stops SDL, SDL_ttf and SDL_image. Every user holds an SdlSession; the
// libraries start with the first session and stop with the last, so starting twice is harmless and
// nothing is shut down while someone still draws.
#pragma once

namespace zel::sdl {

class SdlSession {
public:
    // With `video` the session also holds SDL's video and events subsystems (a window needs them) and,
    // where there are any, sensors; an offscreen canvas asks for none, so it runs with no display at all.
    explicit SdlSession(bool video = false);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

    // False when a library failed to start (a diagnostic line was written); drawing then does nothing.
    bool ok() const { return ok_; }
    bool sensors() const { return sensors_; }

private:
    bool ok_ = false;
    bool video_ = false;
    bool sensors_ = false;
};

}  // namespace zel::sdl
