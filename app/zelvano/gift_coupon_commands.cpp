/*
 * Registers driver commands that let a script work the gift box and coupon popups: type into the
 * code field, open a gift, inject a coupon answer and read the last opened address. The handlers
 * look up the world, store and popup manager on each call, because a scene may have no popup
 * manager. Those that change something run one frame before reading the values back, so the answer
 * shows the state after the action. They hold the platform by reference, so it must outlive the
 * driver.
 */
#include "app/zelvano/gift_coupon_commands.h"

#include <charconv>
#include <string>

#include "app/zelvano/driver.h"
#include "app/zelvano/popup_commands.h"
#include "engine/world.h"
#include "popups/gift_box.h"
#include "popups/load_cartel.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {

void add_gift_coupon_commands(Driver& driver, HeadlessPlatform& platform) {
    driver.add_command("type", "TEXT",
                       "type TEXT into the text field that has the focus (tap it first) and run a frame; "
                       "answers 'ok typed=' "
                       "and what the field holds then",
                       [&platform](const Driver::Args& a) {
                           World& world = platform.world();
                           LOAD_CARTEL* popups = popup_manager(world);
                           if (a.rest.empty()) return Driver::error("type", "expected the text to type");
                           // Three things must hold: the game asked for text input, the scene has
                           // a popup manager, and its coupon flag is on. Without this check the
                           // text would be typed at nothing and the command would still answer ok.
                           if (!world.input().text_input_requested() || !popups || !popups->MOSTRAR_CUPON)
                               return Driver::error("type", "no text field has the focus");
                           platform.type_text(a.rest);
                           platform.run_frames(1);
                           // Read back from the field, not echoed from the argument, so a script
                           // sees what the field really holds.
                           return "ok typed=" + popups->txb_cupon;
                       });
    driver.add_command(
        "gifts", "[open]",
        "the gifts: 'waiting=N opened=N total=N opening=0|1 state=S' (S the box's picture, 0 closed, 1 "
        "opening, 2 open); open opens the next one as the popup's button does",
        [&platform](const Driver::Args& a) {
            World& world = platform.world();
            PrefStore* s = world.service<PrefStore>();
            if (!s) return Driver::error("gifts", "no player store");
            LOAD_CARTEL* popups = popup_manager(world);
            if (!a.words.empty()) {
                if (a.words.size() != 1 || a.words[0] != "open")
                    return Driver::error("gifts", "expected nothing or open");
                // The direct call below does not go through a tap, so whether the button could be
                // pressed has to be asked here first.
                if (!popups || !popups->control_live(LOAD_CARTEL::kGifts))
                    return Driver::error("gifts", "the gift popup is not up");
                popups->GIFT();
                platform.run_frames(1);
            }
            // Read after the optional open, so the counts include its effect.
            const std::int64_t total = s->get(keys::GIFT_TOTAL), open = s->get(keys::GIFT_OPEN);
            // Total 5 with 2 opened gives waiting=3; the clamp keeps the figure at 0 if opened
            // ever exceeds total.
            std::string out = "waiting=" + std::to_string(std::max<std::int64_t>(total - open, 0)) +
                              " opened=" + std::to_string(open) + " total=" + std::to_string(total);
            // With no popup manager, or no gift animation for the state, these report 0, so the
            // line has the same fields in each scene.
            out += " opening=" + std::string(popups && popups->abriendo ? "1" : "0");
            out += " state=" + std::to_string(popups && popups->ANIME_GIFT ? popups->ANIME_GIFT->state() : 0);
            return out;
        });
    driver.add_command(
        "coupon", "[result KIND AMOUNT]",
        "the coupon popups: 'owed=K:A,...' (rewards granted and not collected yet, or 'none'), 'shown=K:A' "
        "(what popup 18 shows, K -1 for the tournament message) and 'field=CODE'; result KIND AMOUNT arrives "
        "as the game server's answer to a code would",
        [&platform](const Driver::Args& a) {
            World& world = platform.world();
            PrefStore* s = world.service<PrefStore>();
            if (!s) return Driver::error("coupon", "no player store");
            LOAD_CARTEL* popups = popup_manager(world);
            if (!a.words.empty()) {
                int kind = 0, amount = 0;
                // The whole word must be a number: "12x" stops early and is refused, as are an
                // empty word and a value too large for int. "-1" passes, "+1" does not.
                auto number = [](const std::string& w, int& out) {
                    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
                    return ec == std::errc{} && end == w.data() + w.size();
                };
                // The word count is tested first, which makes the indexing after it valid.
                if (a.words.size() != 3 || a.words[0] != "result" || !number(a.words[1], kind) ||
                    !number(a.words[2], amount))
                    return Driver::error("coupon", "expected nothing, or result KIND AMOUNT (whole numbers)");
                // Injecting an answer needs the popup manager, while a plain query works without
                // one and then reports just what is owed.
                if (!popups) return Driver::error("coupon", "no popup manager in this scene");
                // The kind and amount go in as given, with no range check at this point.
                popups->recibir_cupon(kind, amount);
                platform.run_frames(1);
            }
            // Comes from the player's store, not the popups, and is read after the injected answer
            // has had its frame.
            const std::string owed = s->get(keys::CUPON_PENDIENTE);
            std::string out = "owed=" + (owed.empty() ? std::string("none") : owed);
            if (popups) {
                out += " shown=" + std::to_string(popups->CARTEL_18) + ":" +
                       std::to_string(popups->CARTEL_18_valor);
                out += " field=" + popups->txb_cupon;
            }
            return out;
        });
    driver.add_command("opened", "",
                       "the last address the popups opened (a store page, a mailto link), or 'none'",
                       [&platform](const Driver::Args& a) {
                           if (!a.words.empty()) return Driver::error("opened", "takes no arguments");
                           LOAD_CARTEL* popups = popup_manager(platform.world());
                           // "none" covers both a scene without popups and popups that have opened
                           // nothing yet. The list is read, not cleared, so asking twice gives the
                           // same answer.
                           if (!popups || popups->opened_addresses().empty()) return std::string("none");
                           return popups->opened_addresses().back();
                       });
}

}  // namespace zel
