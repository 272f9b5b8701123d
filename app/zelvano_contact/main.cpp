// zelvano-contact: every sprite of every sheet under <assets>/sheets/ drawn into one PNG grid, each
// picture fitted into its cell on a plain dark ground with its name and native size under it, grouped
// under a heading per sheet - one look tells whether a sheet lacks a picture or one renders wrongly.
//
//   zelvano-contact [ASSETS_DIR [OUT.png [PART]]]   defaults: the built-in assets folder, contact.png;
//   with PART only the sheets whose names hold it (a long sheet list makes a tall picture)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/render_components.h"
#include "engine/styled_text.h"
#include "engine/world.h"
#include "platform/sdl/asset_dir.h"
#include "platform/sdl/offscreen_canvas.h"
#include "platform/sdl/sprite_catalog.h"

namespace {

namespace fs = std::filesystem;

// Cell geometry in pixels; the world is laid out at 100 px per unit, origin at the top left.
constexpr int kColumns = 8;
constexpr int kCellW = 190;
constexpr int kPictureH = 150;
constexpr int kLabelH = 44;
constexpr int kCellH = kPictureH + kLabelH;
constexpr int kHeaderH = 34;
constexpr int kMargin = 8;
constexpr float kUnit = 100;

struct Sheet {
    std::string name;
    std::vector<std::string> sprites;
};

std::vector<Sheet> read_sheets(zel::sdl::SpriteCatalog& catalog, const std::string& part) {
    std::vector<Sheet> sheets;
    std::error_code ec;
    const fs::path root = fs::path(catalog.asset_dir()) / "sheets";
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_directory()) continue;
        Sheet s{it->path().filename().string(), {}};
        if (s.name.find(part) == std::string::npos) continue;
        if (auto names = catalog.sprites_of(s.name)) s.sprites = std::move(*names);
        if (!s.sprites.empty()) sheets.push_back(std::move(s));
    }
    std::sort(sheets.begin(), sheets.end(), [](const Sheet& a, const Sheet& b) { return a.name < b.name; });
    return sheets;
}

// A world point from pixel coordinates (y down).
zel::Vec3 at(float px, float py, float z = 0) {
    return {px / kUnit, -py / kUnit, z};
}

void label(zel::World& w, const std::string& text, float px, float py, float width, float height, int order) {
    zel::GameObject& o = w.create("label");
    o.transform().set_local_position(at(px + width / 2, py + height / 2));
    auto& t = o.add<zel::TextBox>();
    t.styles = "contact";
    t.text = text;
    t.box = {width / kUnit, height / kUnit};
    t.text_scale = 0.15f;
    t.order = order;
    t.clip = true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : zel::sdl::default_asset_dir();
    const std::string out = argc > 2 ? argv[2] : "contact.png";
    const std::string part = argc > 3 ? argv[3] : "";
    if (argc > 4) {
        std::cerr << "usage: zelvano-contact [ASSETS_DIR [OUT.png [PART]]]\n";
        return 2;
    }
    auto catalog = std::make_shared<zel::sdl::SpriteCatalog>(assets);
    const std::vector<Sheet> sheets = read_sheets(*catalog, part);
    if (sheets.empty()) {
        std::cerr << "zelvano-contact: no sprite sheets" << (part.empty() ? "" : " named *" + part + "*")
                  << " under " << assets << "/sheets\n";
        return 1;
    }

    zel::StyleTable& styles = zel::style_library().table("contact");
    zel::TextStyle plain;
    plain.color = {0.92f, 0.92f, 0.95f, 1};
    styles.set("default", plain);
    zel::TextStyle head = plain;
    head.font = "sans-bold";
    head.bold = true;
    head.size = 1.5f;
    head.color = {1, 0.85f, 0.35f, 1};
    styles.set("head", head);

    int rows_px = kMargin;
    for (const Sheet& s : sheets) {
        const int rows = (static_cast<int>(s.sprites.size()) + kColumns - 1) / kColumns;
        rows_px += kHeaderH + rows * kCellH + kMargin;
    }
    const auto width = static_cast<float>(kColumns * kCellW + 2 * kMargin);
    const auto height = static_cast<float>(rows_px);

    zel::World w;
    w.set_screen_size({width, height});
    w.set_sprite_metrics(zel::sdl::sprite_metrics(catalog));
    zel::GameObject& cam = w.create("camera");
    cam.transform().set_local_position({width / 2.0f / kUnit, -height / 2.0f / kUnit, -10});
    auto& c = cam.add<zel::Camera>();
    c.size = height / 2 / kUnit;
    c.background = {0.16f, 0.16f, 0.19f, 1};

    int count = 0;
    float y = static_cast<float>(kMargin);
    for (const Sheet& s : sheets) {
        label(w, "<head>" + s.name + "</head>  (" + std::to_string(s.sprites.size()) + ")", kMargin, y,
              kColumns * kCellW, kHeaderH, 2);
        y += kHeaderH;
        for (std::size_t i = 0; i < s.sprites.size(); ++i) {
            const float cx = kMargin + static_cast<float>(i % kColumns) * kCellW;
            const float cy = y + static_cast<float>(i / kColumns) * kCellH;
            const zel::SpriteRef ref{s.name, s.sprites[i]};
            const zel::Vec2 native = catalog->world_size(ref);
            // Fit the picture into the cell, never enlarging it more than twice.
            const float room_w = (kCellW - 12) / kUnit, room_h = (kPictureH - 12) / kUnit;
            const float k = std::min({room_w / native.x, room_h / native.y, 2.0f});
            zel::GameObject& o = w.create(s.sprites[i]);
            o.transform().set_local_position(at(cx + kCellW / 2.0f, cy + kPictureH / 2.0f));
            auto& sr = o.add<zel::SpriteRenderer>();
            sr.sprite = ref;
            sr.size = {native.x * k, native.y * k};
            sr.order = 1;
            char size[48];
            std::snprintf(size, sizeof size, "%.0fx%.0f", native.x * kUnit, native.y * kUnit);
            label(w, s.sprites[i] + "\n" + size, cx, cy + kPictureH, kCellW, kLabelH, 2);
            ++count;
        }
        y += static_cast<float>((s.sprites.size() + kColumns - 1) / kColumns) * kCellH + kMargin;
    }

    zel::sdl::OffscreenCanvas canvas(static_cast<int>(width), static_cast<int>(height), catalog);
    if (!canvas.ok()) {
        std::cerr << "zelvano-contact: " << canvas.last_error() << '\n';
        return 1;
    }
    canvas.render(w);
    if (!canvas.save_png(out)) {
        std::cerr << "zelvano-contact: " << canvas.last_error() << '\n';
        return 1;
    }
    std::cout << out << ": " << count << " sprites of " << sheets.size() << " sheets, " << width << "x"
              << height << " px\n";
    return 0;
}
