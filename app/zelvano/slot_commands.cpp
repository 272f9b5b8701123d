/*
 * Adds the driver commands of the slot screen: opening a machine, reading the last window,
 * inspecting an object, forcing the next window and counting coins. Reading and forcing need the
 * reel set of the scene that is up and answer with an error when there is none. Arguments are
 * parsed here, while the game objects do the work and give the reasons for refusing it.
 */
#include "app/zelvano/slot_commands.h"

#include <charconv>
#include <string>
#include <vector>

#include "app/zelvano/driver.h"
#include "bonus/creador_coins.h"
#include "engine/field_list.h"
#include "lobby/slot_all_view.h"
#include "scenes/slot_scene.h"
#include "slots/rules/machine_catalogue.h"
#include "slots/slot_1.h"
#include "state/keys.h"

namespace zel {
namespace {

// Null when no slot screen is up. The pointer belongs to the scene, so it is fetched for each
// command and not kept.
SLOT_1* reel_set(World& world) {
    GameObject* o = world.find("SLOT");
    return o ? o->get<SLOT_1>() : nullptr;
}

// Takes a view so that pieces of a longer word can be parsed without copying them. An empty piece
// fails, which lets the force command refuse "3,,5".
bool parse_int(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size();
}

}  // namespace

// The handlers hold references to the world, the store and the driver, so these must live as long
// as the commands can be called.
void add_slot_commands(Driver& driver, World& world, PrefStore& store) {
    driver.add_command("machine", "N", "open the slot screen on machine N (1-9)",
                       [&world, &store](const Driver::Args& a) {
                           int id = 0;
                           if (a.words.size() != 1 || !parse_int(a.words[0], id) || !valid_machine(id)) {
                               return Driver::error("machine", "expected a machine number from 1 to 9");
                           }
                           // The machine number and the lobby face are set before the scene is
                           // loaded, so they are in place when the slot screen starts. If loading
                           // fails, both stay as set here.
                           store.set(keys::V0017, id);
                           set_slot_all_face(world, SlotAllView::Face::Machine);
                           if (!world.load_scene(kSlotScene))
                               return Driver::error("machine", "no slot screen");
                           return std::string("ok");
                       });
    driver.add_command("window", "",
                       "the window after the last stop: symbol ids in entry order (3 x reel + row)",
                       [&world](const Driver::Args& a) {
                           if (!a.words.empty()) return Driver::error("window", "takes no arguments");
                           SLOT_1* slot = reel_set(world);
                           if (!slot) return Driver::error("window", "no slot screen open");
                           std::string out;
                           // Each reel gives three cells, so five reels make 15 entries. Counting
                           // from 0, entry 7 is reel 2, row 1, since 3 x 2 + 1 = 7.
                           for (int i = 0; i < 3 * slot->N_SLOTS; ++i) {
                               if (i) out += ',';
                               out += std::to_string(slot->last_window()[static_cast<std::size_t>(i)]);
                           }
                           return out;
                       });
    driver.add_command("inspect", "NAME",
                       "the behaviours' state on object NAME as field=value pairs on one line",
                       [&driver](const Driver::Args& a) {
                           const std::string name = a.name();
                           if (name.empty()) return Driver::error("inspect", "expected an object name");
                           GameObject* o = driver.find_object(name);
                           if (!o) return Driver::error("inspect", "no object '" + name + "'");
                           FieldList fields;
                           // An object can carry several behaviours. Those that are not
                           // Inspectable are passed over, and the rest append to one list in
                           // component order, so their fields share one line without naming their
                           // owner.
                           for (const auto& c : o->components()) {
                               if (const auto* i = dynamic_cast<const Inspectable*>(c.get()))
                                   i->inspect(fields);
                           }
                           // An empty list covers both an object with no inspectable behaviour and
                           // one whose behaviours reported no fields.
                           if (fields.fields().empty()) {
                               return Driver::error("inspect", "'" + name + "' has nothing to inspect");
                           }
                           std::string out;
                           for (const auto& [field, value] : fields.fields()) {
                               if (!out.empty()) out += ' ';
                               out += field + '=' + value;
                           }
                           return out;
                       });
    driver.add_command("force", "W0,W1,...",
                       "quality assurance only: the next spin's wheels stop showing this window (0 = blank)",
                       [&world](const Driver::Args& a) {
                           if (a.words.size() != 1)
                               return Driver::error("force", "expected the window as W0,W1,...");
                           SLOT_1* slot = reel_set(world);
                           if (!slot) return Driver::error("force", "no slot screen open");
                           std::vector<int> cells;
                           // A view into the argument, which outlives the loop, so cutting pieces
                           // off the front copies nothing.
                           std::string_view rest = a.words[0];
                           // Takes one piece per round. For "3,0,5" it reads 3 and leaves "0,5",
                           // reads 0 and leaves "5", then finds no comma, reads 5 and stops. When
                           // there is no comma, substr up to npos yields all that is left. A comma
                           // at the end leaves an empty last piece, which is refused.
                           while (true) {
                               const std::size_t comma = rest.find(',');
                               int v = 0;
                               if (!parse_int(rest.substr(0, comma), v)) {
                                   return Driver::error("force", "'" + std::string(rest.substr(0, comma)) +
                                                                     "' is not a symbol id");
                               }
                               cells.push_back(v);
                               if (comma == std::string_view::npos) break;
                               rest.remove_prefix(comma + 1);
                           }
                           // Only whole numbers are ensured up to here. The reel set decides
                           // whether it takes the cells, and empty text from it means that it did.
                           const std::string why = slot->force_window(cells);
                           return why.empty() ? std::string("ok") : Driver::error("force", why);
                       });
    driver.add_command("coins", "", "coins flying in the scene right now (live coin bodies)",
                       [&world](const Driver::Args& a) {
                           if (!a.words.empty()) return Driver::error("coins", "takes no arguments");
                           return std::to_string(live_coins(world));
                       });
}

}  // namespace zel
