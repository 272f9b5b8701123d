// The cabinet around the reels, in the machine's frame (the reels stand at y 0.24 in it): the sign's
// glass on top with its upper frame pieces and the paytable, the cabinet frame with the reel windows
// and the belly, and the button base under the bet and win displays. Every picture here is a slot the
// machine art loader fills when a machine opens; only the layout is fixed.
#include "scenes/cabinet_scene.h"

#include <string>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/render_components.h"
#include "scenes/paytable_art.h"
#include "slots/btn_c.h"
#include "slots/cargarmaquina.h"
#include "slots/ordenpay.h"
#include "slots/slot_1.h"

namespace zel {
namespace {

// Everything of the cabinet draws at one order, above the reels' glass (3) and below the texts (5);
// within it the farther object goes first: the sign and its values stand far back, the frames in front.
constexpr int kOrder = 4;
constexpr int kConsoleOrder = -5;

constexpr Vec3 kFrameAt{0, -0.56f, 0};  // the cabinet frame: reel windows and belly
constexpr Vec2 kFrameSize{5.4f, 4.6f};
// The sign's own frame: the sign stands at (0, 2.401) in it, so its glass is centred just above the reels.
constexpr Vec3 kSignFrameAt{0, 0.149f, 0};
constexpr Vec2 kSignSize{5.3f, 1.7f};
constexpr float kSignY = 2.401f;
constexpr float kValuesZ = 5.85f;  // between the sign behind (6) and in front (5.7) of the values
constexpr float kCoverZ = 5.0f;
// Where the paytable fits: the glass the upper frame leaves clear, in the sign's frame.
constexpr Vec3 kGlassCentre{0, 2.361f, kValuesZ};
constexpr Vec2 kGlassSize{4.9f, 1.46f};
constexpr float kTableMaxScale = 0.8f;
// Machine 9's banknote panel covers the glass; its table lies under the banknotes, shown when they fade.
constexpr Vec3 kBanknotesCentre{0, 1.891f, kValuesZ};
constexpr Vec2 kBanknotesSize{4.8f, 0.76f};
// Upper frame pieces round the glass (right, left, top).
constexpr Vec3 kUpperRightAt{2.6f, 2.51f, -0.1f};
constexpr Vec3 kUpperLeftAt{-2.6f, 2.51f, -0.1f};
constexpr Vec2 kUpperSideSize{0.2f, 1.78f};
constexpr Vec3 kUpperTopAt{0, 3.34f, -0.1f};
constexpr Vec2 kUpperTopSize{5.4f, 0.12f};
// The base under the bet and win displays and the control buttons.
constexpr Vec3 kConsoleAt{0, -3.94f, 0};
constexpr Vec2 kConsoleSize{5.4f, 2.12f};
// Machine 8's paylines button, in its belly.
constexpr Vec3 kPaylineAt{1.72f, -2.05f, -0.2f};
constexpr Vec2 kPaylineSize{1.5f, 0.75f};
// The value boxes, in the paytable's frame.
constexpr Vec2 kPayBox{1.1f, 0.36f};
constexpr float kPayText = 0.36f;

GameObject& node(World& w, const std::string& name, GameObject* parent, Vec3 at) {
    GameObject& o = w.create(name, parent);
    o.transform().set_local_position(at);
    return o;
}

SpriteRenderer& picture(GameObject& o, Vec2 size, int order = kOrder) {
    auto& s = o.add<SpriteRenderer>();
    s.size = size;
    s.order = order;
    return s;
}

// The links that can only be made once the whole screen stands: the control buttons are built after
// the cabinet, and their looks are slots of the machine art too.
class CabinetLinks : public ComponentOf<CabinetLinks> {
public:
    ObjectRef loader;
    void awake() override { link(); }
    void start() override { link(); }  // a screen built outside a scene load wakes before it is complete

private:
    void link();
};

void CabinetLinks::link() {
    auto* cargar = loader ? loader->get<CARGARMAQUINA>() : nullptr;
    if (!cargar) return;
    struct Look {
        std::size_t slot;
        const char* object;
    };
    static constexpr Look kLooks[] = {
        {9, "BET-_LUZ"},      {10, "BET+_LUZ"},     {11, "BETMAX_LUZ"},     {12, "SPIN_LUZ"},
        {13, "BET-_PRESSED"}, {14, "BET+_PRESSED"}, {15, "BETMAX_PRESSED"}, {16, "SPIN_PRESSED"},
        {22, "BET-_NORMAL"},  {23, "BET+_NORMAL"},  {24, "BETMAX_NORMAL"},  {25, "SPIN_NORMAL"},
    };
    for (const Look& l : kLooks) {
        if (cargar->s_maq[l.slot]) continue;
        if (GameObject* o = world().find_any(l.object)) cargar->s_maq[l.slot] = o->get<SpriteRenderer>();
    }
    GameObject* buttons = world().find_any("BUTTON_M");
    BTN_C* btn = buttons ? buttons->get<BTN_C>() : nullptr;
    if (btn && !btn->CAMBIARPANTALLA) {
        btn->CAMBIARPANTALLA = [ref = loader] {
            if (GameObject* o = ref.get()) {
                if (auto* c = o->get<CARGARMAQUINA>()) c->CAMBIARPANTALLA();
            }
        };
    }
}

}  // namespace

void build_cabinet(World& world, GameObject& machine, SLOT_1& slot) {
    auto& cargar = node(world, "CARGARMAQUINA", nullptr, {}).add<CARGARMAQUINA>();
    auto& orden = node(world, "ORDENPAY", nullptr, {}).add<ORDENPAY>();
    slot.cargar = &cargar;
    slot.ordenpay = &orden;
    orden.premios = slot.premios;

    GameObject& cabinet = node(world, "CABINA", &machine, {});
    cargar.s_maq[0] = &picture(node(world, "marco", &cabinet, kFrameAt), kFrameSize);

    // The reels' drums and glass are the reel set's own pictures: drum and glass of reels 1, 2, 3, 4.
    cargar.s_maq[3] = slot.REEL_BASE[0];
    cargar.s_maq[4] = slot.REEL_REFLEJO[0];
    cargar.s_maq[1] = slot.REEL_BASE[1];
    cargar.s_maq[5] = slot.REEL_REFLEJO[1];
    cargar.s_maq[17] = slot.REEL_BASE[2];
    cargar.s_maq[18] = slot.REEL_REFLEJO[2];
    cargar.s_maq[2] = slot.REEL_BASE[3];
    cargar.s_maq[6] = slot.REEL_REFLEJO[3];

    GameObject& sign_frame = node(world, "CARTEL", &cabinet, kSignFrameAt);
    GameObject& sign = node(world, "letrero", &sign_frame, {0, kSignY, 6});
    cargar.s_maq[7] = &picture(sign, kSignSize);
    cargar.pantalla_real = &sign;

    cargar.s_maq[19] = &picture(node(world, "marco_sup_right", &cabinet, kUpperRightAt), kUpperSideSize);
    cargar.s_maq[20] = &picture(node(world, "marco_sup_left", &cabinet, kUpperLeftAt), kUpperSideSize);
    cargar.s_maq[21] = &picture(node(world, "marco_sup_top", &cabinet, kUpperTopAt), kUpperTopSize);
    cargar.s_maq[26] = &picture(node(world, "btn_base", &cabinet, kConsoleAt), kConsoleSize, kConsoleOrder);

    // The paytable: twelve value boxes and each machine's combinations, fitted into the glass.
    GameObject& table = node(world, "PAYTABLE", &sign_frame, kGlassCentre);
    orden.tabla = &table;
    orden.vidrio = {kGlassCentre, kGlassSize};
    orden.vidrio_maquina[8] = ORDENPAY::Vidrio{kBanknotesCentre, kBanknotesSize};
    orden.escala_max = kTableMaxScale;
    for (int k = 0; k < 12; ++k) {
        GameObject& box = node(world, "PAY" + std::to_string(k), &table, {});
        auto& t = box.add<TextBox>();
        t.styles = "slot";
        t.box = kPayBox;
        t.text_scale = kPayText;
        t.order = kOrder;
        slot.pay.push_back(&t);
        orden.pay.push_back(&box);
    }
    build_paytable_art(world, table, orden, kOrder);

    // Machine 8: the paylines button and the cover that hides its sign while it turns.
    GameObject& payline = node(world, "PAYLINE", &cabinet, kPaylineAt);
    cargar.s_maq[27] = &picture(payline, kPaylineSize);
    payline.add<Collider2D>().size = kPaylineSize;
    GameObject& cover = node(world, "pantalla", &sign_frame, {0, kSignY, kCoverZ});
    SpriteRenderer& shade = picture(cover, kSignSize);
    shade.sprite = {"atlas_maquina08-02", "letrero"};
    shade.color = {0, 0, 0, 0};
    cargar.pantalla = &shade;
    cargar.maq8 = {&payline, &cover};

    node(world, "CABINA_LINKS", nullptr, {}).add<CabinetLinks>().loader = &cargar.object();
}

}  // namespace zel
