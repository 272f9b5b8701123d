#include "app/zelvano/popup_commands.h"

#include <string>
#include <vector>

#include "app/zelvano/driver.h"
#include "engine/world.h"
#include "popups/load_cartel.h"

namespace zel {

void add_popup_commands(Driver& driver, World& world) {
    driver.add_command(
        "popup", "",
        "the popup holding the screen (-1 for none), then 'closing' while it slides out, 'waiting A,B' for "
        "those in line and 'quit' once Back or EXIT asked the game to end",
        [&world](const Driver::Args& a) {
            if (!a.words.empty()) return Driver::error("popup", "takes no arguments");
            GameObject* o = world.find("LOAD_CARTEL");
            const LOAD_CARTEL* popups = o ? o->get<LOAD_CARTEL>() : nullptr;
            if (!popups) return Driver::error("popup", "no popup manager in this scene");
            std::string out = std::to_string(popups->cargado);
            if (popups->closing()) out += " closing";
            const std::vector<int> line = popups->waiting();
            if (!line.empty()) {
                out += " waiting ";
                for (std::size_t i = 0; i < line.size(); ++i) out += (i ? "," : "") + std::to_string(line[i]);
            }
            if (popups->quit_requested()) out += " quit";
            return out;
        });
}

}  // namespace zel
