// Where the panel gets players' pictures from: the social layer, which fetches the picture of a
// Facebook id and hands it back as a picture the renderer can draw. Until a social layer is installed
// as a world service the panel keeps its default pictures and only notes which ids it would fetch.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/render_components.h"

namespace zel {

class PictureSource {
public:
    virtual ~PictureSource() = default;
    // Fetches the 128 x 128 picture of `facebook_id` (digits only). `done` is called once on the main
    // thread, later or at once, with the picture, or with nothing when the fetch failed.
    using Done = std::function<void(std::optional<SpriteRef> picture)>;
    virtual void fetch_picture(const std::string& facebook_id, Done done) = 0;
};

}  // namespace zel
