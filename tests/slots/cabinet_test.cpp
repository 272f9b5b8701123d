// The machine's dress on the slot screen: the cabinet's pictures by machine, the paytable boxes over
// the paytable art, machine 8's paylines sign, and the reel holders each machine shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "engine/draw_list.h"
#include "engine/game_object.h"
#include "engine/render_components.h"
#include "engine/sprite_index.h"
#include "slot_screen_fixture.h"
#include "slots/cargarmaquina.h"
#include "slots/ordenpay.h"

namespace zel::testing {
namespace {

// Opens the slot screen for a machine and checks what CARGARMAQUINA has put on it: the sprites in
// its s_maq slots, the placing of the PAY boxes, the art inside the glass and the reel holders.
// Two tests also run the paylines toggle, by taps at screen points and by direct calls, and step
// the platform's frames until the turn is over. The last test replaces the world's sprite index
// with one that reads the asset folders, then loads the machine again and looks up the paytable
// art's names there.
CARGARMAQUINA& loader(SlotScreen& s) {
    return s.get<CARGARMAQUINA>("CARGARMAQUINA");
}

// A slot with no renderer comes back as a made-up sprite, so a comparison fails with a readable
// value instead of a null pointer ending the whole run.
SpriteRef slot_sprite(SlotScreen& s, std::size_t k) {
    SpriteRenderer* r = loader(s).s_maq[k];
    return r ? r->sprite : SpriteRef{"(no slot)", ""};
}

TEST(Cabinet, EachMachineDressesItsSlotsFromItsOwnSheets) {
    struct Case {
        int machine;
        std::map<std::size_t, SpriteRef> slots;
    };
    // Named once because machine 1 is checked against it among otherwise inline entries; each case
    // lists only some of the slots that vary by machine, and the slots shared by all are in the
    // common map below.
    const SpriteRef top01{"atlas_marco01_02", "marco01_sup_top"};
    const Case cases[] = {
        {1,
         {{0, {"atlas_maquina01-01", "marco"}},
          {7, {"atlas_maquina01-02", "letrero"}},
          {19, {"atlas_marco01_02", "marco01_sup_right"}},
          {20, {"atlas_marco01_02", "marco01_sup_left"}},
          {21, top01},
          {26, {"atlas_maquina_comun02", "btn-base-01"}}}},
        {6,
         {{0, {"atlas_maquina06-01", "marco"}},
          {7, {"atlas_maquina06-02", "letrero"}},
          {21, {"atlas_maquina06-03", "marco06_sup_top"}},
          {26, {"atlas_maquina_comun02", "btn-base-02"}}}},
        {7,
         {{0, {"atlas_maquina07-01", "marco"}},
          {19, {"atlas_maquina07-03", "marco07_sup_right"}},
          {26, {"atlas_maquina_comun02", "btn-base-03"}}}},
        {8,
         {{0, {"atlas_maquina08-01", "marco"}},
          {7, {"atlas_maquina08-02", "letrero"}},
          {21, {"atlas_marco01_02", "marco02_sup_top"}},
          {26, {"atlas_maquina_comun02", "btn-base-01"}},
          {27, {"atlas_maquina08-02", "paylines_info"}}}},
    };
    // What every machine takes from the common sheet: drums, glass and the four buttons' looks.
    const std::map<std::size_t, const char*> common{
        {1, "reel01"},          {2, "reel02"},         {3, "reel01"},          {4, "reel01_reflejo"},
        {5, "reel02_reflejo"},  {6, "reel03_reflejo"}, {9, "btn-on-04"},       {10, "btn-on-03"},
        {11, "btn-on-02"},      {12, "btn-on"},        {13, "btn-pressed-04"}, {14, "btn-pressed-03"},
        {15, "btn-pressed-02"}, {16, "btn-pressed"},   {17, "reel01"},         {18, "reel03_reflejo"},
        {22, "btn-off-04"},     {23, "btn-off-03"},    {24, "btn-off-02"},     {25, "btn-off"}};
    for (const Case& c : cases) {
        SlotScreen screen(c.machine);
        for (const auto& [k, sprite] : c.slots)
            EXPECT_EQ(slot_sprite(screen, k), sprite) << "machine " << c.machine << " slot " << k;
        // The same twenty-five or fewer slots are checked again on each machine, so a loader
        // branch that overwrites a common slot for one machine shows up here.
        for (const auto& [k, name] : common) {
            EXPECT_EQ(slot_sprite(screen, k), (SpriteRef{"atlas_maquina_comun01", name}))
                << "machine " << c.machine << " slot " << k;
        }
        EXPECT_EQ(screen.world.find("PAYLINE") != nullptr, c.machine == 8) << "machine " << c.machine;
    }
}

// These compare renderer addresses, not pictures. The loader's slot must be the very component on
// the button, because a separate renderer with the same sprite would leave the visible button
// unchanged when the slot is dressed.
TEST(Cabinet, TheButtonSlotsAreTheControlButtonsOwnLooks) {
    SlotScreen screen(3);
    EXPECT_EQ(loader(screen).s_maq[12], screen.world.find_any("SPIN_LUZ")->get<SpriteRenderer>());
    EXPECT_EQ(loader(screen).s_maq[13], screen.world.find_any("BET-_PRESSED")->get<SpriteRenderer>());
    EXPECT_EQ(loader(screen).s_maq[24], screen.world.find_any("BETMAX_NORMAL")->get<SpriteRenderer>());
}

TEST(Cabinet, UpperFramePiecesFollowTheMachine) {
    // Only machines with a frame named here are listed; 2, 3, 4, 8 and 9 fall through to the
    // marco02 pieces on the shared sheet.
    const std::map<int, UpperFrame> expected{
        {1, {"atlas_marco01_02", "marco01_sup_right", "marco01_sup_left", "marco01_sup_top"}},
        {5, {"atlas_marco01_02", "marco01_sup_right", "marco01_sup_left", "marco01_sup_top"}},
        {6, {"atlas_maquina06-03", "marco06_sup_right", "marco06_sup_left", "marco06_sup_top"}},
        {7, {"atlas_maquina07-03", "marco07_sup_right", "marco07_sup_left", "marco07_sup_top"}},
    };
    for (int id = 1; id <= 9; ++id) {
        const UpperFrame got = quemarco(id);
        const auto it = expected.find(id);
        const UpperFrame want = it != expected.end() ? it->second
                                                     : UpperFrame{"atlas_marco01_02", "marco02_sup_right",
                                                                  "marco02_sup_left", "marco02_sup_top"};
        EXPECT_EQ(got.sheet, want.sheet) << "machine " << id;
        EXPECT_EQ(got.right, want.right) << "machine " << id;
        EXPECT_EQ(got.left, want.left) << "machine " << id;
        EXPECT_EQ(got.top, want.top) << "machine " << id;
    }
}

TEST(Cabinet, PaytableBoxesStandWhereTheMachineWantsThem) {
    struct Case {
        int machine;
        int box;
        Vec2 at;
        float degrees;
        Vec3 scale;
    };
    // The rows mostly take the ends of each column, so a wrong start or spacing shows. On machine
    // 1, boxes 0 and 5 close the left column at x -0.51 and boxes 6 and 11 the right one at x
    // 1.74; box 0 there is also turned by 9 degrees.
    const Case cases[] = {
        {1, 0, {-0.51f, 3.245f}, 9, {1, 1, 1}},
        {1, 5, {-0.51f, 1.37f}, 0, {1, 1, 1}},
        {1, 6, {1.74f, 3.245f}, 0, {1, 1, 1}},
        {1, 11, {1.74f, 1.37f}, 0, {1, 1, 1}},
        {3, 0, {0.8f, 4.165f}, 0, {1, 1, 1}},
        {3, 1, {0.8f, 3.274f}, 0, {1, 1, 1}},
        {3, 2, {0.8f, 3.725f}, 0, {1, 1, 1}},
        {3, 6, {-0.517f, 1.465f}, 0, {1, 1, 1}},
        {3, 7, {1.72f, 2.68f}, 0, {1, 1, 1}},
        {3, 10, {1.72f, 1.465f}, 0, {1, 1, 1}},
        {8, 0, {1.9f, 1.43f}, 0, {1.26f, 1.4f, 1}},
        {8, 3, {1.9f, 3.87f}, 0, {1.26f, 1.4f, 1}},
        {8, 4, {-0.59f, 1.43f}, 0, {1.26f, 1.4f, 1}},
        {8, 7, {-0.59f, 3.87f}, 0, {1.26f, 1.4f, 1}},
        {9, 0, {-1.051f, 3.622f}, 8, {1.2f, 1.2f, 1.2f}},
        {9, 1, {-0.602f, 3.022f}, 0, {1, 1, 1}},
        {9, 4, {-0.602f, 2.038f}, 0, {1, 1, 1}},
        {9, 5, {1.585f, 3.022f}, 0, {1, 1, 1}},
        {9, 8, {1.585f, 2.038f}, 0, {1, 1, 1}},
    };
    int open = 0;
    std::unique_ptr<SlotScreen> screen;
    for (const Case& c : cases) {
        // The screen is rebuilt only when the machine changes, so cases of one machine should stay
        // together. Starting open at 0, which is no machine in the list, makes the first case
        // build one.
        if (c.machine != open) {
            screen = std::make_unique<SlotScreen>(c.machine);
            open = c.machine;
        }
        const Transform& t = screen->world.find(("PAY" + std::to_string(c.box)).c_str())->transform();
        const std::string where = "machine " + std::to_string(c.machine) + " box " + std::to_string(c.box);
        EXPECT_NEAR(t.local_position().x, c.at.x, 1e-5) << where;
        EXPECT_NEAR(t.local_position().y, c.at.y, 1e-5) << where;
        EXPECT_NEAR(t.local_position().z, 0, 1e-6) << where;
        const float turned = t.local_euler().z;
        // An angle just under a full turn is read as a small negative one: 359.9995 becomes
        // -0.0005, which is within the tolerance of 0.
        EXPECT_NEAR(turned > 180 ? turned - 360 : turned, c.degrees, 1e-3) << where;
        EXPECT_NEAR(t.local_scale().x, c.scale.x, 1e-6) << where;
        EXPECT_NEAR(t.local_scale().y, c.scale.y, 1e-6) << where;
    }
    // Boxes a machine has no place for are left alone and unturned.
    EXPECT_FALSE(pay_placement(9, 9).has_value());
    // The boxes run out at a different number on each machine: machine 3 has no place for box 11,
    // while machine 1 uses box 11 and stops before 12. Machine 0 does not exist and gets nothing.
    EXPECT_FALSE(pay_placement(3, 11).has_value());
    EXPECT_FALSE(pay_placement(0, 0).has_value());
    EXPECT_FALSE(pay_placement(1, 12).has_value());
    ASSERT_TRUE(pay_placement(8, 9).has_value());
    // The result is optional on two levels: no placement at all leaves the box alone, while a
    // placement without a position still changes its scale.
    EXPECT_FALSE(pay_placement(8, 9)->at.has_value()) << "machine 8 scales boxes 8 and 9 but places none";
}

// The open machine's table and art are drawn inside the glass above the reels (machine 9: under its
// banknotes), and only the open machine's art shows.
TEST(Cabinet, EachPaytableFitsItsGlass) {
    for (int id = 1; id <= 9; ++id) {
        SlotScreen screen(id);
        // The bottom and top of the glass in world units; machine 9's opening is lower and
        // shorter, 2.26 to 3.02 against 2.34 to 3.88.
        const float y0 = id == 9 ? 2.26f : 2.34f, y1 = id == 9 ? 3.02f : 3.88f;
        const DrawList list = build_draw_list(screen.world);
        // The draw list holds corners in screen units, so the same camera view is needed to turn
        // them back into world units for the limits.
        const CameraView view = camera_view(*screen.world.main_camera(), screen.world.screen_size());
        GameObject* table = screen.world.find("PAYTABLE");
        ASSERT_NE(table, nullptr);
        int drawn = 0;
        for (const DrawItem& item : list.passes.front().items) {
            // An item is drawn from either a sprite or a text; the one that is set gives the
            // object whose place in the tree is checked.
            const Component* c = item.sprite ? static_cast<const Component*>(item.sprite) : item.text;
            bool in_table = false;
            // Walks from the object itself up to the root, so a nested child counts as part of the
            // table however deep it sits.
            for (const GameObject* o = &c->object(); o; o = o->parent()) in_table = in_table || o == table;
            if (!in_table) continue;
            ++drawn;
            for (const Vec2& corner : item.corners) {
                const Vec2 w = view.to_world(corner);
                // Turned boxes and text boxes wider than their text may reach a little past the glass.
                EXPECT_GT(w.x, -2.62f) << "machine " << id << " " << c->object().path();
                EXPECT_LT(w.x, 2.62f) << "machine " << id << " " << c->object().path();
                EXPECT_GT(w.y, y0 - 0.05f) << "machine " << id << " " << c->object().path();
                EXPECT_LT(w.y, y1 + 0.05f) << "machine " << id << " " << c->object().path();
            }
        }
        // Without this floor the corner checks would pass on a table that draws nothing.
        EXPECT_GT(drawn, 10) << "machine " << id;
        for (int other = 1; other <= 9; ++other) {
            const bool shown = screen.world.find(("PAYART" + std::to_string(other)).c_str()) != nullptr;
            EXPECT_EQ(shown, other == id) << "machine " << id << " art of " << other;
        }
    }
}

// Goes through the camera, so a tap follows the object if the layout or the screen size changes.
Vec2 on_screen(SlotScreen& s, Vec3 world_point) {
    return camera_view(*s.world.main_camera(), s.world.screen_size()).to_screen(world_point);
}

// The press is held for two frames and the release gets a frame of its own, so the game sees them
// as separate events. Those three frames also count towards any animation the tap starts.
void tap(SlotScreen& s, Vec2 at) {
    s.platform.pointer_down(at);
    s.platform.run_frames(2);
    s.platform.pointer_up(at);
    s.platform.run_frames(1);
}

TEST(Cabinet, ThePaylinesButtonTurnsMachineEightsSignBehindTheCover) {
    SlotScreen screen(8);
    CARGARMAQUINA& c = loader(screen);
    GameObject* button = screen.world.find("PAYLINE");
    ASSERT_NE(button, nullptr);
    const Vec2 at = on_screen(screen, button->transform().position());
    const SpriteRef paytable{"atlas_maquina08-02", "letrero"};
    const SpriteRef lines{"atlas_maquina08-03", "letrero_paylines"};
    // A smaller z is nearer the camera. The sign starts with a larger z than the values, so they
    // are drawn over it, and the turn must bring it in front of them.
    const float values_z = screen.world.find("PAY0")->transform().position().z;
    ASSERT_EQ(c.s_maq[7]->sprite, paytable);
    EXPECT_GT(c.pantalla_real->transform().position().z, values_z) << "the sign stands behind the values";

    tap(screen, at);
    EXPECT_TRUE(c.girandopantalla);
    // Far enough for the cover to show but too early for the swap: the sign must keep the paytable
    // picture until the cover hides the change.
    screen.platform.run_frames(10);
    EXPECT_GT(c.pantalla->color.a, 0.2f) << "the cover fades in before the sign turns";
    EXPECT_EQ(c.s_maq[7]->sprite, paytable);
    // Were this press accepted, the sign would turn back and verpayline would not be true at the
    // end of the wait.
    tap(screen, at);  // a press while the sign turns is ignored
    // Long enough for the whole turn, which the cleared girandopantalla confirms. Checking earlier
    // would catch the sign or the cover midway.
    screen.platform.run_seconds(1.5);
    EXPECT_TRUE(c.verpayline);
    EXPECT_FALSE(c.girandopantalla);
    EXPECT_EQ(c.s_maq[7]->sprite, lines);
    EXPECT_EQ(c.pantalla->color.a, 0) << "the cover is clear again";
    const Vec3 front = c.pantalla_real->transform().local_position();
    EXPECT_NEAR(front.y, 2.401f, 1e-6);
    // The paylines face rests at local z 5.7 and the paytable face at 6.0; that 0.3 is what moves
    // the sign past the values.
    EXPECT_NEAR(front.z, 5.7f, 1e-6);
    EXPECT_LT(c.pantalla_real->transform().position().z, values_z) << "the paylines hide the values";

    // With the turn over the button works again, and a second press must undo the picture and the
    // depth as well as the flag.
    tap(screen, at);
    screen.platform.run_seconds(1.5);
    EXPECT_FALSE(c.verpayline);
    EXPECT_EQ(c.s_maq[7]->sprite, paytable);
    EXPECT_NEAR(c.pantalla_real->transform().local_position().z, 6.0f, 1e-6);
}

TEST(Cabinet, OtherMachinesIgnoreThePaylinesToggle) {
    for (int id : {1, 5, 9}) {
        SlotScreen screen(id);
        CARGARMAQUINA& c = loader(screen);
        const SpriteRef sign = c.s_maq[7]->sprite;
        const Vec3 sign_at = c.pantalla_real->transform().local_position();
        // The point is measured from CABINA because the PAYLINE button cannot be found on machines
        // other than 8.
        tap(screen,
            on_screen(screen, screen.world.find("CABINA")->transform().position() + Vec3{1.72f, -2.05f, 0}));
        // Called directly as well, so the test does not rest on the tap missing: the method itself
        // must do nothing on these machines.
        c.CAMBIARPANTALLA();
        // The same wait as a full turn on machine 8, so a turn that started late would still be
        // seen.
        screen.platform.run_seconds(1.5);
        EXPECT_FALSE(c.verpayline) << "machine " << id;
        EXPECT_FALSE(c.girandopantalla) << "machine " << id;
        EXPECT_EQ(c.s_maq[7]->sprite, sign) << "machine " << id;
        // Compared exactly rather than within a tolerance, since the sign must not have been moved
        // at all.
        EXPECT_EQ(c.pantalla_real->transform().local_position(), sign_at) << "machine " << id;
        EXPECT_EQ(c.pantalla->color.a, 0) << "machine " << id;
    }
}

TEST(Cabinet, TheReelCountDecidesWhichHoldersShow) {
    // The flag says whether a fourth holder is expected, which of these four holds for machines 5
    // and 8; the first three holders must be there on each.
    for (const auto& [id, fourth] : std::map<int, bool>{{2, false}, {5, true}, {8, true}, {9, false}}) {
        SlotScreen screen(id);
        EXPECT_EQ(screen.world.find("REEL4") != nullptr, fourth) << "machine " << id;
        for (const char* name : {"REEL1", "REEL2", "REEL3"})
            EXPECT_NE(screen.world.find(name), nullptr) << name;
    }
}

// The sheets on disk, listed the way the game's sprite catalog lists them.
class SheetFolders : public SpriteIndex {
public:
    // A sheet is a folder and its sprites are the svg and png files in it, named without their
    // extension. A missing folder gives nullopt, which a caller can tell apart from a folder that
    // holds no pictures.
    std::optional<std::vector<std::string>> sprites_of(std::string_view sheet) override {
        namespace fs = std::filesystem;
        const fs::path dir = fs::path(ZELVANO_SOURCE_DIR) / "assets" / "sheets" / sheet;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return std::nullopt;
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            if (e.path().extension() == ".svg" || e.path().extension() == ".png")
                names.push_back(e.path().stem().string());
        }
        // Folder order is unspecified, and the binary search in the test below needs the names
        // sorted.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST(Cabinet, EveryPictureTheCabinetAsksForIsInItsSheet) {
    // Declared before the screens because each world is handed a pointer to it, so it must outlive
    // them.
    SheetFolders sheets;
    for (int id = 1; id <= 9; ++id) {
        SlotScreen screen(id);
        screen.world.set_service<SpriteIndex>(&sheets);
        CARGARMAQUINA& c = loader(screen);
        // The screen was already dressed when it was built, before this index was set, so the
        // machine is loaded again to choose its pictures with the index in place.
        c.cargartodo(id);
        // Machine 8 has a second sign picture that only the toggle loads, so the turn is run to
        // its end before the slots are read.
        if (id == 8) {
            c.CAMBIARPANTALLA();
            screen.platform.run_seconds(1.5);
            ASSERT_TRUE(c.verpayline);
        }
        for (std::size_t k = 0; k < c.s_maq.size(); ++k) {
            // Slot 27 holds the paylines picture, which only machine 8 uses, so it may stay empty
            // on the others.
            if (!c.s_maq[k] || (k == 27 && id != 8)) continue;
            EXPECT_FALSE(c.s_maq[k]->sprite.empty()) << "machine " << id << " slot " << k;
        }
        // The paytable art names the machine's own symbols.
        GameObject* art = screen.world.find(("PAYART" + std::to_string(id)).c_str());
        ASSERT_NE(art, nullptr);
        for (const GameObject* o : art->children()) {
            const auto* s = o->get<SpriteRenderer>();
            if (!s) continue;
            const auto names = sheets.sprites_of(s->sprite.sheet);
            // Stops here when the sheet has no folder, because the next check dereferences the
            // list.
            ASSERT_TRUE(names.has_value()) << s->sprite.sheet;
            EXPECT_TRUE(std::binary_search(names->begin(), names->end(), s->sprite.name))
                << s->sprite.sheet << "/" << s->sprite.name;
        }
    }
}

}  // namespace
}  // namespace zel::testing
