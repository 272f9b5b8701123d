#include "bonus/animar_cartel.h"

#include <algorithm>
#include <string>

#include "engine/culture.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/render_components.h"
#include "engine/world.h"
#include "state/pref_store.h"

namespace zel {

std::string ANIMAR_CARTEL::amount_text(std::int64_t amount, int machine, const Culture& culture) {
    if (machine == 8) return "<CARTEL_BORDEBLANCO>" + std::to_string(amount) + "</CARTEL_BORDEBLANCO>";
    return "<win>" + culture.grouped(amount) + "</win>";
}

void ANIMAR_CARTEL::remap(const CloneMap& map) {
    if (!tx_win) return;
    auto it = map.find(&tx_win->object());
    tx_win = it == map.end() ? nullptr : it->second->get<TextBox>();
}

void ANIMAR_CARTEL::start() {
    const float y = object().transform().local_position.y;
    if (y == -0.75f) object().transform().local_scale = {0.75f, 0.75f, 0.75f};
    if (y == -1.15f) object().transform().local_scale = {0.7f, 0.7f, 0.7f};
    start_sequence(count_up());
    start_sequence(lifetime());
}

void ANIMAR_CARTEL::destruir() { world().destroy(object()); }

Sequence ANIMAR_CARTEL::count_up() {
    const Culture* culture = world().service<Culture>();
    const Culture fallback = Culture::en_us();
    const Culture& c = culture ? *culture : fallback;
    while (true) {
        if (CURVA_f <= 1) {
            CURVA_f += 0.01f;
            if (RESPIN) {
                CURVA_f += 0.02f;
            } else if (tx_win) {
                const std::int64_t shown = round_half_even(std::min(CURVA_f, 1.0f) * static_cast<double>(ganas));
                tx_win->text = amount_text(shown, maquina, c);
            }
        } else {
            if (SPINFREE) {
                if (RESPIN) {
                    SPINFREE = false;
                } else {
                    waiting_ = true;
                    co_await spinner();
                    waiting_ = false;
                }
            }
            if (destruiranima) destruir();
            counted_ = true;
            co_return;
        }
        co_await wait(0.01);
    }
}

Sequence ANIMAR_CARTEL::spinner() {
    const PrefStore* store = world().service<PrefStore>();
    const Culture* culture = world().service<Culture>();
    while (true) {
        const int left = store ? store->get_int("V0014") : 0;
        if (tx_win && culture) tx_win->text = amount_text(left, maquina, *culture);
        if (left <= 0) break;
        co_await wait(0.25);
    }
    if (maquina == 8) co_await wait(1.0);
    SPINFREE = false;
}

Sequence ANIMAR_CARTEL::lifetime() {
    // The banner's own animation: it runs while the banner is not waiting for free spins, and its end
    // removes the banner.
    while (shown_ < life || !counted_) {
        co_await next_frame();
        if (!waiting_) shown_ += world().clock().delta_time();
    }
    destruir();
}

}  // namespace zel
