#include "tournament/torneo_ranking.h"

#include <string>

#include "engine/world.h"
#include "state/pref_store.h"
#include "tournament/picture_source.h"

namespace zel {

std::string NAMEDEF(std::int32_t n) {
    static constexpr const char* kWords[7] = {"WINNER", "LUCKY",   "SLOT",   "GAMBLER",
                                              "RISKY",  "JACKPOT", "SPINNER"};
    const int r = n % 7;
    return std::string(r < 0 ? "SPINNER" : kWords[r]) + std::to_string(n);
}

PrefStore* TORNEO_RANKING::store() const {
    return world().service<PrefStore>();
}

PictureSource* TORNEO_RANKING::pictures() const {
    return world().service<PictureSource>();
}

void TORNEO_RANKING::start() {}

void TORNEO_RANKING::createimg(const std::string& facebook_id) {
    picture_requests_.push_back(facebook_id);
}

void TORNEO_RANKING::actualizarranking() {}

std::optional<SpriteRef> TORNEO_RANKING::held_picture(const std::string& facebook_id) const {
    for (const HeldPicture& held : Imag_facebook)
        if (held.id == facebook_id) return held.picture;
    return std::nullopt;
}

void TORNEO_RANKING::inspect(FieldList& out) const {
    out.add("yo", yo);
    out.add("DENTRO", DENTRO);
    out.add("premio", premio);
    out.add("acabado", acabado);
}

}  // namespace zel
