#include "popups/load_cartel.h"

#include <string>

#include "engine/log.h"

namespace zel {

void LOAD_CARTEL::go_CARTELES(int modo, int id) {
    requests_.push_back({PopupRequest::Kind::Cartel, modo, id});
    log_line("popup " + std::to_string(id) + (modo == 1 ? " open" : " close") + " requested");
}

void LOAD_CARTEL::go_TORNEO(int shown, int id) {
    requests_.push_back({PopupRequest::Kind::Torneo, shown, id});
    log_line("tournament popup object " + std::to_string(id) + (shown == 1 ? " shown" : " hidden"));
}

}  // namespace zel
