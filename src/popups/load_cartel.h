// The popup manager (on the object "LOAD_CARTEL"). Until the popups themselves are on screen, each
// request is kept in order and written as a diagnostic line, so callers already go through the one
// entry they will keep using.
#pragma once

#include <vector>

#include "engine/component.h"

namespace zel {

struct PopupRequest {
    enum class Kind { Cartel, Torneo } kind = Kind::Cartel;
    int modo = 0;  // go_CARTELES: 1 opens, 0 closes; go_TORNEO: 1 shows, 0 hides
    int id = 0;
    friend bool operator==(const PopupRequest&, const PopupRequest&) = default;
};

class LOAD_CARTEL : public ComponentOf<LOAD_CARTEL> {
public:
    // Opens (modo 1) or closes (modo 0) popup `id`.
    void go_CARTELES(int modo, int id);
    // Shows (1) or hides (0) the tournament popup object `id`.
    void go_TORNEO(int shown, int id);

    const std::vector<PopupRequest>& requests() const { return requests_; }

private:
    std::vector<PopupRequest> requests_;
};

}  // namespace zel
