// The numbered keys' builders and the list of every key.
#include "state/keys.h"

#include <string>

#include "engine/log.h"

namespace zel::keys {
namespace {

// Numbers start at 1 and the array at 0, so machine 1 takes family[0]. The lower bound is tested
// first, since a negative n cast to size_t would become a huge value. Any other number is logged
// and gives an empty optional, which the caller must check before dereferencing. The upper limit
// is the array's own size, so a longer family widens the range by itself.
template <typename T, std::size_t N>
std::optional<PrefKey<T>> numbered(const std::array<PrefKey<T>, N>& family, int n, std::string_view what) {
    if (n >= 1 && static_cast<std::size_t>(n) <= N) return family[static_cast<std::size_t>(n - 1)];
    log_line("store: no " + std::string(what) + " key for " + std::to_string(n) + " (1 to " +
             std::to_string(N) + "); nothing read or written");
    return std::nullopt;
}

// Joins a fixed prefix and a part known only at run time. An empty part is refused because it
// would leave the bare prefix as the key, and a joined name longer than kMaxName is refused rather
// than cut, since a cut name could match another key.
template <typename T>
std::optional<PrefKey<T>> built(std::string_view prefix, std::string_view suffix) {
    if (suffix.empty() || prefix.size() + suffix.size() > PrefKey<T>::kMaxName) {
        // Only the first 40 characters of the suffix are logged, so an overlong one cannot flood
        // the line.
        log_line("store: no key \"" + std::string(prefix) + std::string(suffix.substr(0, 40)) +
                 "\" (the part after the prefix must have 1 to " +
                 std::to_string(PrefKey<T>::kMaxName - prefix.size()) + " characters); nothing written");
        return std::nullopt;
    }
    // Reached only when both parts together fit in kMaxName.
    return PrefKey<T>(detail::BuiltName{}, prefix, suffix);
}

// Takes the type from the key's template parameter, so a listed type cannot differ from the one
// the key is read and written with.
template <typename T>
constexpr KeyInfo info(const PrefKey<T>& key) {
    return {key.name(), PrefKey<T>::kType};
}

}  // namespace

// This and the three lookups below differ only in the array, the value type and the word used in
// the log line; range checking and the empty result come from numbered.
std::optional<IntKey> spin_count(int machine) {
    return numbered(kSpinCounts, machine, "spin count");
}
std::optional<FloatKey> machine_wins(int machine) {
    return numbered(kMachineWins, machine, "machine wins");
}
std::optional<StringKey> weight_table(int machine) {
    return numbered(kWeightTables, machine, "weight table");
}
std::optional<IntKey> lobby_place(int machine) {
    return numbered(kLobbyPlaces, machine, "lobby place");
}

std::optional<StringKey> gift_sender(int n) {
    // Gift numbers may be 0, unlike machine numbers, and have no fixed upper limit. A negative one
    // is stopped here because to_string would turn it into a usable suffix such as "-3".
    if (n < 0) {
        log_line("store: no gift sender key for gift " + std::to_string(n) + "; nothing written");
        return std::nullopt;
    }
    return built<std::string>(kGiftSenderPrefix, std::to_string(n));
}

// The length rules of built apply: an empty field, or one too long for the prefix, gives no key.
std::optional<StringKey> facebook_field(std::string_view field) {
    return built<std::string>(kFacebookFieldPrefix, field);
}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid and later calls cost nothing more. Keys from gift_sender and facebook_field are not in the
// list, as their names exist only once a number or field is given.
const std::vector<KeyInfo>& every_key() {
    static const std::vector<KeyInfo> all = [] {
        // Single keys are listed by hand, so a new one has to be added here or in the short lists
        // below to be included.
        std::vector<KeyInfo> out = {info(V1000),
                                    info(V001),
                                    info(V0012L),
                                    info(V003),
                                    info(V002),
                                    info(V0013),
                                    info(V004),
                                    info(V0018),
                                    info(V0040),
                                    info(V0019),
                                    info(V0017),
                                    info(V0014),
                                    info(V0024),
                                    info(V007),
                                    info(V008),
                                    info(V0016),
                                    info(V0009),
                                    info(V0037),
                                    info(V0006),
                                    info(V0020),
                                    info(V005),
                                    info(TIPO_OFERTA),
                                    info(DESCUENTO_OFERTA),
                                    info(V_FB),
                                    info(V_FB_DATE),
                                    info(HOY),
                                    info(RULETA_PENDIENTE),
                                    info(V0023),
                                    info(V0026),
                                    info(PUNTOS_TORNEO),
                                    info(POS_TORNEO),
                                    info(V0027),
                                    info(V0028),
                                    info(V0029),
                                    info(V0030),
                                    info(V0031),
                                    info(V0032),
                                    info(V0033),
                                    info(V0038),
                                    info(V0039),
                                    info(MANTENIMIENTO),
                                    info(V0034),
                                    info(V0022),
                                    info(V0025),
                                    info(RECOMPENSA),
                                    info(FRE_MAQ),
                                    info(TESTDebug),
                                    info(V0036),
                                    info(V0010),
                                    info(ID_FACEBOOK),
                                    info(NAME_FACEBOOK),
                                    info(EMAIL_FACEBOOK),
                                    info(GIFT_TOTAL),
                                    info(GIFT_OPEN),
                                    info(FB_LINK_WAIT),
                                    info(FB_UNLINK_WAIT),
                                    info(GIFT_LAST_ID),
                                    info(ONESIGNAL),
                                    info(ANUNCIOS),
                                    info(IAP_ORDERS),
                                    info(IAP_GRANTED),
                                    info(V0021),
                                    info(V0035),
                                    info(V0041),
                                    info(DEV_POS),
                                    info(V0011),
                                    info(V0015),
                                    info(AVISO)};
        for (const KeyInfo& k : {info(TOKEN_USER), info(INSTALL_ID), info(RANK_SEQ), info(PURCHASE_OUTBOX),
                                 info(CUPON_PENDIENTE)})
            out.push_back(k);
        for (const KeyInfo& k : {info(PUSH_CLAIMS_OUT), info(PUSH_CLAIMS_PAID), info(ONESIGNAL_SENT)})
            out.push_back(k);
        // Whole families are appended by looping over their arrays, so an added machine is picked
        // up without a change here. Within each family the order is by machine number, starting at
        // 1.
        for (const auto& k : kSpinCounts) out.push_back(info(k));
        for (const auto& k : kMachineWins) out.push_back(info(k));
        for (const auto& k : kWeightTables) out.push_back(info(k));
        for (const auto& k : kLobbyPlaces) out.push_back(info(k));
        return out;
    }();
    return all;
}

}  // namespace zel::keys
