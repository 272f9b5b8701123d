// The hydra bonus: opening, the chests, the head strikes with the flying value token, and the end.
#include "bonus/bonus_hydra.h"

#include <algorithm>
#include <string>

#include "bonus/short_amount.h"
#include "display/text_setters.h"
#include "engine/collider.h"
#include "engine/culture.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"
#include "settings/idioma.h"
#include "settings/orientacion.h"
#include "settings/sonidos.h"

namespace zel {
namespace {

template <class T>
void remap_component(const CloneMap& map, T*& c) {
    c = remapped(c, map);
}

void remap_object(const CloneMap& map, GameObject*& o) {
    o = remapped(o, map);
}

// Texts with "w" stand for hits and those with "m" for multipliers: 5 reads "m5".
std::string head_text(int v) {
    return v == kExtraHitsValue ? "w2" : "m" + std::to_string(v);
}

void set_scale_xy(GameObject* o, float s) {
    if (!o) return;
    Vec3 scale = o->transform().local_scale();
    scale.x = s;
    scale.y = s;
    o->transform().set_local_scale(scale);
}

}  // namespace

void BONUS::remap(const CloneMap& map) {
    remap_component(map, FONDONEGRO);
    remap_object(map, bonus_all);
    remap_object(map, FONDO);
    for (auto*& s : SR_ARMAS) remap_component(map, s);
    for (auto*& t : TX_ARMAS) remap_component(map, t);
    remap_component(map, TX_NUMERAL);
    for (auto*& t : TX_NUM) remap_component(map, t);
    remap_object(map, BOX_PAS1);
    remap_object(map, ESPADA);
    remap_object(map, BOX_PAS2);
    remap_object(map, NUMERAL);
    remap_component(map, TEXTO_CASH);
    remap_component(map, TEXTO_MULTI);
    remap_component(map, TEXTO_GOLPES);
    remap_component(map, TEXTO_TITULO);
    remap_object(map, G_TEXTO_TITULO);
    for (auto*& o : BOX) remap_object(map, o);
    for (auto*& o : HEADS) remap_object(map, o);
}

void BONUS::sonar(int n) {
    if (SONIDO) SONIDO->sonar(n);
}

void BONUS::set_bloqueo(bool on) {
    // The screen does not turn while the bonus is played.
    hold_rotation(world(), on);
}

void BONUS::set_overlay(float alpha) {
    if (FONDONEGRO) FONDONEGRO->color = {0, 0, 0, clamp01(alpha)};
}

void BONUS::show_amount(std::int64_t coins) {
    if (TEXTO_CASH) SetTextos(*TEXTO_CASH, short_amount(coins, culture_of(world())), "CARTEL_BORDENEGRO");
}

void BONUS::show_hits(std::int32_t hits) {
    if (TEXTO_GOLPES) SetTextos(*TEXTO_GOLPES, std::to_string(hits), "CARTEL_BORDENEGRO");
}

// `cash` must be set before this runs, since the game is set up from it here, ahead of any
// animation. After that game_ holds the true state, and the public fields follow it as the
// animations reach each result.
void BONUS::start() {
    if (GameObject* o = world().find("SONIDO")) SONIDO = o->get<SONIDOS>();
    game_ = start_hydra(cash, world().random());
    multi = game_.multi;
    cashbase = game_.cashbase;
    bonus_premio = game_.bonus_premio;
    log_line("hydra bonus: starting cash " + std::to_string(cash));
    start_sequence(INICIO());
}

Sequence BONUS::fade_to_black() {
    for (float t = 0; t <= 1; t += 0.03f) {
        set_overlay(t);
        co_await wait(0.01);
    }
}

Sequence BONUS::fade_back() {
    for (float t = 0; t <= 1; t += 0.03f) {
        set_overlay(1 - t);
        co_await wait(0.01);
    }
    set_overlay(0);
}

Sequence BONUS::ANIMAR_CASH(std::int64_t from, std::int64_t to) {
    if (FONDO) FONDO->set_active(true);
    for (float t = 0; t <= 1; t += 0.03f) {
        set_overlay(1 - t);
        show_amount(from + static_cast<std::int64_t>(static_cast<double>(to - from) * std::min(t, 1.0f)));
        co_await wait(0.01);
    }
    set_overlay(0);
    // The count's last step falls just short of 1: end on the amount itself, which is what the bonus pays.
    show_amount(to);
}

Sequence BONUS::title(bool grow) {
    if (grow) {
        for (float t = 0; t <= 1; t += 0.03f) {
            set_scale_xy(G_TEXTO_TITULO, CurvaTitulo.evaluate(t));
            co_await wait(0.01);
        }
    } else {
        for (float t = 1; t >= 0; t -= 0.03f) {
            set_scale_xy(G_TEXTO_TITULO, CurvaTitulo.evaluate(t));
            co_await wait(0.01);
        }
    }
}

// Opens the bonus: black out, switch the scene on while it is covered, fade in as the starting
// cash counts up, then grow the title and the chests one after another, each chest taking about a
// quarter of a second.
Sequence BONUS::INICIO() {
    sonar(32);
    set_bloqueo(true);
    co_await wait(1.5);
    co_await fade_to_black();
    if (bonus_all) bonus_all->set_active(true);
    co_await ANIMAR_CASH(0, cash);
    co_await wait(0.5);
    if (TEXTO_TITULO) SetTextos(*TEXTO_TITULO, texto(70), "bonus_texto");
    co_await title(true);
    for (GameObject* chest : BOX) {
        sonar(33);
        for (float t = 0; t <= 1; t += 0.04f) {
            set_scale_xy(chest, chest_scale * CurvaTitulo.evaluate(t));
            co_await wait(0.01);
        }
    }
}

void BONUS::update() {
    if (!world().input().pointer_down()) return;
    if (const std::string name = world().touched_name(); !name.empty()) click(name);
}

// Turns touched object names into moves. "BOX1" to "BOX3" pick chest 0 to 2, once per bonus; "BOXF
// (7)" strikes head 7. Other names do nothing.
void BONUS::click(const std::string& name) {
    if (name.size() == 4 && name.rfind("BOX", 0) == 0 && name[3] >= '1' && name[3] <= '3') {
        if (boxselect) return;
        boxselect = true;
        start_sequence(CONTINUE(name[3] - '1'));
        return;
    }
    const std::string prefix = "BOXF (";
    if (name.rfind(prefix, 0) == 0 && name.back() == ')') {
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 1);
        if (digits.empty() || digits.size() > 2 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
            return;
        const int n = std::stoi(digits);
        // A strike needs a hit left and no other strike in play, because all strikes share the one
        // ESPADA and the one NUMERAL token.
        if (n < 1 || n > kHydraHeads || GOLPES <= 0 || BLOCK_HEAD) return;
        start_sequence(ANIMAR_HEAD(n));
    }
}

// Fades in a chest's weapon and its hit count, fully for the chosen chest and half for the rest.
// box_orden must be filled first; an entry of 1 reads "w3". The test comes after painting, so the
// last alpha is just past the target: about 0.51 for half, and 1.02 clamped to 1 for full.
Sequence BONUS::ANIMAR_ARMA(int chest, bool full) {
    const auto i = static_cast<std::size_t>(chest);
    const float target = full ? 1.0f : 0.5f;
    const std::string hits = "w" + std::to_string(box_orden[i] + 2);
    for (float t = 0;; t += 0.03f) {
        if (SR_ARMAS[i]) SR_ARMAS[i]->color = {1, 1, 1, clamp01(t)};
        if (TX_ARMAS[i]) {
            SetTextos(*TX_ARMAS[i], hits, "bonus");
            TX_ARMAS[i]->color.a = clamp01(t);
        }
        if (t > target) break;
        co_await wait(0.02);
    }
}

Sequence BONUS::count_hits() {
    for (float t = 0; t <= 1; t += 0.03f) {
        show_hits(
            static_cast<std::int32_t>(round_half_even(static_cast<double>(GOLPES) * std::min(t, 1.0f))));
        co_await wait(0.01);
    }
}

Sequence BONUS::shrink_step1() {
    for (float b = 1; b > 0; b -= 0.05f) {
        set_scale_xy(BOX_PAS1, CurvaTitulo.evaluate(b));
        co_await wait(0.02);
    }
    if (BOX_PAS1) BOX_PAS1->set_active(false);
}

// Plays chest `k` from the pick to the hydra's entrance. open_chest() has to come first, because
// box_orden is copied from its result and ANIMAR_ARMA builds the chests' texts from that.
Sequence BONUS::CONTINUE(int k) {
    open_chest(game_, k, world().random());
    box_orden = game_.box_orden;
    co_await title(false);
    co_await wait(0.25);
    GOLPES = game_.GOLPES;
    sonar(34);
    co_await ANIMAR_ARMA(k, true);
    co_await wait(1.0);
    for (int c = 0; c < kHydraChests; ++c) {
        if (c == k) continue;
        // Started without waiting, a quarter of a second apart, so the fades of about 0.34 s
        // overlap; the 2 s pause below outlasts them.
        start_sequence(ANIMAR_ARMA(c, false));
        co_await wait(0.25);
    }
    co_await wait(2.0);
    // Runs beside the count: the shrink needs about 0.4 s, the count and the pause after it about
    // 0.54 s, so the first step's box is off before the second one appears.
    start_sequence(shrink_step1());
    co_await count_hits();
    co_await wait(0.2);
    if (BOX_PAS2) BOX_PAS2->set_active(true);
    if (SONIDO) SONIDO->SOUNBONUS(true);
    for (float b = 0; b < 1; b += 0.02f) {
        set_scale_xy(BOX_PAS2, Curvahydra.evaluate(b));
        if (BOX_PAS2) {
            Vec3 v = BOX_PAS2->transform().local_position();
            v.y = -0.5f - 0.25f * std::min(b, 1.0f);
            BOX_PAS2->transform().set_local_position(v);
        }
        co_await wait(0.02);
    }
}

// Plays one strike on head `n`, counted from 1. The rules settle the result at once in game_, so
// the old cash is kept aside beforehand and the screen catches up step by step. BLOCK_HEAD stays
// on until the token has gone.
Sequence BONUS::ANIMAR_HEAD(int n) {
    sonar(35);
    BLOCK_HEAD = true;
    const std::int64_t before = game_.cash;
    const int v = strike_head(game_, n - 1);
    // A result of 0 costs no hit here and must release the block, or the heads would stop
    // answering.
    if (v == 0) {
        BLOCK_HEAD = false;
        co_return;
    }
    --GOLPES;
    show_hits(GOLPES);
    if (TX_NUMERAL) SetTextos(*TX_NUMERAL, head_text(v), "bonus");
    GameObject* head = HEADS[static_cast<std::size_t>(n - 1)];
    const Vec3 at = head ? head->transform().local_position() : Vec3{};
    if (ESPADA) ESPADA->transform().set_local_position({at.x, at.y, -4.351f});
    golpe = 1;
    co_await wait(0.4);
    golpe = 0;
    if (NUMERAL) {
        NUMERAL->transform().set_local_position({at.x, at.y, -6.25f});
        set_scale_xy(NUMERAL, 0);
    }
    for (float t = 0; t <= 1; t += 0.04f) {
        set_scale_xy(NUMERAL, CurvaNUMERAL.evaluate(t));
        co_await wait(0.01);
    }
    if (head) head->set_active(false);
    co_await wait(0.5);
    // Values of 2 and up are multipliers and fly to the multiplier; what is left is the extra
    // hits, which fly to the hit counter.
    const Vec3 target = v >= 2 ? multiplier_target : hits_target;
    // Each step covers the fraction t of the distance still left, so the token starts gently and
    // the step at t = 1 lands on the target. The 1.0001 limit allows for the rounding of twenty
    // additions of 0.05.
    for (float t = 0; t < 1.0001f; t += 0.05f) {
        if (NUMERAL) {
            Transform& tr = NUMERAL->transform();
            tr.set_local_position(lerp(tr.local_position(), target, std::min(t, 1.0f)));
        }
        co_await wait(0.01);
        if (t >= 1) break;
    }
    if (v >= 2) {
        // The amount grows from what it was to what the rules made of it.
        multi = game_.multi;
        for (float t = 0; t <= 1; t += 0.03f) {
            show_amount(before + static_cast<std::int64_t>(static_cast<double>(game_.cash - before) *
                                                           std::min(t, 1.0f)));
            co_await wait(0.01);
        }
        cash = game_.cash;
        show_amount(cash);
        if (TEXTO_MULTI) SetTextos(*TEXTO_MULTI, "m" + std::to_string(multi), "bonus");
    } else {
        GOLPES = game_.GOLPES;
        show_hits(GOLPES);
    }
    for (float t = 1; t > 0; t -= 0.05f) {
        set_scale_xy(NUMERAL, CurvaNUMERAL.evaluate(t));
        co_await wait(0.01);
    }
    set_scale_xy(NUMERAL, 0);
    BLOCK_HEAD = false;
    // With GOLPES at 0 click() refuses further strikes, so none can begin during the ending
    // although the block is already off.
    if (GOLPES == 0) start_sequence(FIN());
}

// Writes the heads' values, struck or not, and leaves 2 s to read them. The scene is scaled to
// nothing while the screen is black, and the object is destroyed last because the fades and the
// rotation release still use it.
Sequence BONUS::FIN() {
    sonar(37);
    co_await wait(1.0);
    for (std::size_t i = 0; i < TX_NUM.size(); ++i) {
        if (TX_NUM[i]) SetTextos(*TX_NUM[i], head_text(bonus_premio[i]), "bonus");
    }
    co_await wait(2.0);
    if (SONIDO) SONIDO->SOUNBONUS(false);
    co_await fade_to_black();
    if (bonus_all) bonus_all->transform().set_local_scale({0, 0, 0});
    co_await fade_back();
    set_bloqueo(false);
    world().destroy(object());
}

void BONUS::inspect(FieldList& out) const {
    out.add("cash", cash);
    out.add("cashbase", cashbase);
    out.add("multi", multi);
    out.add("GOLPES", GOLPES);
    out.add("BLOCK_HEAD", BLOCK_HEAD);
    out.add("boxselect", boxselect);
    out.add_list("box_orden", box_orden);
    out.add_list("bonus_premio", bonus_premio);
}

void HEAD_HYDRA::start() {
    frame = world().random().range_int(1, 10);
    valor = 1;
    show();
    start_sequence(idle());
}

void HEAD_HYDRA::remap(const CloneMap& map) {
    remap_component(map, head);
}

void HEAD_HYDRA::show() {
    if (head && frame >= 0 && frame < static_cast<int>(heads.size()))
        head->sprite = heads[static_cast<std::size_t>(frame)];
}

// Moves the head through its frames in short random bursts, with no end of its own. The direction
// may flip by chance, but the tests after the draw win at the ends: from 9 going up the frame
// becomes 10, and valor turns to -1 whatever was drawn. The random pauses and starting frame keep
// several heads from moving in step.
Sequence HEAD_HYDRA::idle() {
    Random& rng = world().random();
    while (true) {
        co_await wait(rng.range_float(0.1f, 1.0f));
        fotogramas = rng.range_int(2, 12);
        for (; fotogramas > 0; --fotogramas) {
            frame += valor;
            if (rng.range_int(0, 10) == 0) valor = -valor;
            if (frame >= 10) valor = -1;
            if (frame <= 0) valor = 1;
            frame = std::clamp(frame, 0, 10);
            show();
            co_await wait(lapsus);
        }
    }
}

}  // namespace zel
