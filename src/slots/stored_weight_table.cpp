// Reading the weight text from the store; the parsing and the fallback tables are the rules'.
#include "slots/stored_weight_table.h"

#include <optional>
#include <string>

#include "engine/log.h"
#include "slots/rules/machine_catalogue.h"
#include "state/keys.h"

namespace zel {

WeightTable load_weight_table(const PrefStore& store, int machine) {
    if (!valid_machine(machine)) {
        log_line("weight table: there is no machine " + std::to_string(machine) +
                 "; using machine 1's defaults");
        return built_in_weight_table(1);
    }
    // The dereference relies on valid_machine having let through only ids that own a key.
    const StringKey key = *keys::weight_table(machine);
    std::string why;
    // The type is looked up before the text is read, so a value stored as a number is reported as
    // such and not as malformed text.
    const std::optional<PrefType> type = store.type_of(key.name());
    if (!type) {
        why = "it is missing";
    } else if (*type != PrefType::String) {
        why = "it is stored as " + std::string(type_name(*type)) + ", not text";
    } else if (auto t = parse_weight_table(machine, store.get(key), &why)) {
        return *t;
    }
    log_line("weight table \"" + std::string(key.name()) + "\" not used (" + why +
             "); using the machine's defaults");
    // The default is returned but not stored, so the next load reports the same entry again.
    return built_in_weight_table(machine);
}

}  // namespace zel
