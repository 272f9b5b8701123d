/*
 * Adds the driver command that reads and steers the popups. Each call looks up the manager in the
 * scene that is up now, so no pointer is kept across a scene change. It then either passes an open
 * or close request to the manager or builds one line from its state.
 */
#include "app/zelvano/popup_commands.h"

#include <charconv>
#include <string>
#include <vector>

#include "app/zelvano/driver.h"
#include "engine/world.h"
#include "popups/load_cartel.h"

namespace zel {

// Null stands for two cases, no object of that name or an object without the component, so callers
// must test the result.
LOAD_CARTEL* popup_manager(World& world) {
    GameObject* o = world.find("LOAD_CARTEL");
    return o ? o->get<LOAD_CARTEL>() : nullptr;
}

void add_popup_commands(Driver& driver, World& world) {
    driver.add_command(
        "popup", "[open|close N]",
        "the popup holding the screen (-1 for none), then 'closing' while it slides out, 'waiting A,B' for "
        "those in line and 'quit' once Back or EXIT asked the game to end; open N or close N asks for popup "
        "N",
        [&world](const Driver::Args& a) {
            LOAD_CARTEL* popups = popup_manager(world);
            if (!popups) return Driver::error("popup", "no popup manager in this scene");
            if (!a.words.empty()) {
                int id = -1;
                // With any word count other than two n stays empty, and the condition below
                // refuses the command by its count. kPopups itself is already out of range.
                const std::string n = a.words.size() == 2 ? a.words[1] : std::string();
                const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), id);
                if (a.words.size() != 2 || (a.words[0] != "open" && a.words[0] != "close") ||
                    ec != std::errc{} || end != n.data() + n.size() || id < 0 || id >= LOAD_CARTEL::kPopups)
                    return Driver::error("popup",
                                         "expected nothing, or open N or close N with N from 0 to 20");
                // The answer "ok" means the request was handed over. Whether the popup is up or
                // still in line is told by the command without words.
                popups->go_CARTELES(a.words[0] == "open" ? 1 : 0, id);
                return std::string("ok");
            }
            std::string out = std::to_string(popups->cargado);
            if (popups->closing()) out += " closing";
            const std::vector<int> line = popups->waiting();
            if (!line.empty()) {
                out += " waiting ";
                // With popup 2 up and 4 and 7 in line the answer reads "2 waiting 4,7".
                for (std::size_t i = 0; i < line.size(); ++i) out += (i ? "," : "") + std::to_string(line[i]);
            }
            if (popups->quit_requested()) out += " quit";
            return out;
        });
}

}  // namespace zel
