// The picture source of the desktop and headless game until a social layer exists: it keeps each
// request waiting until it is told to answer (by a test or the driver), or answers every request at
// once when set to. A picture that arrives is one of a few stand-in portraits of the panel's sheet,
// chosen by the id, so different players look different.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "tournament/picture_source.h"

namespace zel {

class SandboxPictures : public PictureSource {
public:
    enum class Mode { Hold, Succeed, Fail };
    // Requests kept waiting at most; an older one is answered as failed to make room.
    static constexpr std::size_t kMaxWaiting = 64;

    void fetch_picture(const std::string& facebook_id, Done done) override;

    // Answers every waiting request for `facebook_id`; the number answered.
    std::size_t answer(const std::string& facebook_id, bool ok);
    std::vector<std::string> waiting() const;
    static SpriteRef picture_of(const std::string& facebook_id);

    Mode mode = Mode::Hold;

private:
    struct Waiting {
        std::string id;
        Done done;
    };
    std::deque<Waiting> waiting_;
};

}  // namespace zel
