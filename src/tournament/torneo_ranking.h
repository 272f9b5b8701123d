// The tournament panel (component `TORNEO_RANKING`, on the object "TORNEO" of "slot_all"). It counts the
// running tournament down, shows its header (name, players, top prize, paid places) and a three-line
// ranking with the player and the two players the server names; a player short of the 5 points needed
// sees how far he is, and once the tournament is over the panel shows the finished view until the
// server announces the next one. The folded tab (popup object 11) and the open panel (popup object 12)
// are children of the panel's object, which stays active while folded, so the countdown and the
// server's ranking answers keep working whichever of the two is on screen.
//
// The game-server client fills the public entries below from an answer (entries 0 and 1 of each array;
// entry 2 is never used) and then calls createimg and actualizarranking. It asks activo() before each
// key to choose the key set it applies.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/render_components.h"
#include "engine/sequence.h"

namespace zel {

class GameObject;
class LOAD_CARTEL;
class PictureSource;
class PrefStore;

class TORNEO_RANKING : public ComponentOf<TORNEO_RANKING>, public Inspectable {
public:
    static constexpr int kLines = 3;

    void start() override;
    void inspect(FieldList& out) const override;

    // True while the panel runs (its object is active in the scene and the component enabled). The
    // client's answer dispatcher and its ranking loop ask this.
    bool activo() const { return active_and_enabled(); }

    // Starts fetching the picture of another player (a Facebook id from the server) unless the finished
    // view is showing, the picture is already held, or the id is not a plain Facebook id (digits only,
    // at most 32); it is shown at the next redraw.
    void createimg(const std::string& facebook_id);
    // Redraws the header and the view (ranking, outside or unchanged) from the stored values. Does
    // nothing during maintenance, while the finished view shows, or before the server sent a time left.
    void actualizarranking();

    // Filled by the game-server client (entries 0 and 1).
    std::array<std::string, kLines> id_facebook{};
    std::array<std::string, kLines> id_names{};
    std::array<std::int32_t, kLines> id_names_I{};  // generated-name number; 0 when the name is real
    std::array<std::string, kLines> id_puntos{};    // points as the server wrote them
    std::array<std::int32_t, kLines> id_win{};      // prize in coins
    std::array<std::string, kLines> id_pos{};       // place as text; "0" is an unknown place
    int yo = 0;                                     // which line (0..2) is the player
    std::int32_t premio = 0;                        // the player's prize in coins at his place
    int DENTRO = 0;  // 1 once the server took the points over, until the next ranking is drawn

    // Scene data and references (wired by the scene).
    SpriteRef youdefault, alldefault;
    GameObject* CRONO = nullptr;
    GameObject* CRONO2 = nullptr;
    GameObject* RANKING = nullptr;
    GameObject* OUTRANKING = nullptr;
    GameObject* FINISH = nullptr;
    GameObject* BOTTON_RANKING = nullptr;
    GameObject* BOTTON_OUTRANKING = nullptr;
    GameObject* BOTTON_FINISH = nullptr;
    std::array<TextBox*, 5> T_BOTTON{};     // tab: name, countdown, "#1 WINS", top prize, paid places
    TextBox* T_BOTTON_POS = nullptr;        // tab: the player's place
    SpriteRenderer* ICON_BOTTON = nullptr;  // tab: the player's picture
    std::array<TextBox*, 6> T_OUT{};        // outside view (and its tab copy: texts 3 to 5)
    std::array<TextBox*, 6> T_INFO{};       // header: countdown, name, players, "#1 WINS", prize, places
    std::array<TextBox*, kLines> T_RANKING_NAME{};
    std::array<TextBox*, kLines> T_RANKING_PUNTOS{};
    std::array<TextBox*, kLines> T_RANKING_COINS{};
    std::array<TextBox*, kLines> T_RANKING_POS{};
    std::array<SpriteRenderer*, kLines> ICON_RANKING{};
    ::zel::LOAD_CARTEL* LOAD_CARTEL = nullptr;

    // State.
    SpriteRef SPRITEMIO;    // the player's own picture, once fetched
    int POSICIONFOTO = -1;  // line where the player's own picture was last placed
    bool acabado = false;   // the finished view is showing

    // The picture held for a Facebook id, if any.
    std::optional<SpriteRef> held_picture(const std::string& facebook_id) const;
    // Ids whose pictures were asked for, oldest first (for tests and the driver).
    const std::deque<std::string>& picture_requests() const { return picture_requests_; }

private:
    struct HeldPicture {
        std::string id;
        SpriteRef picture;
    };
    PrefStore* store() const;
    PictureSource* pictures() const;
    Sequence cronometro();
    void show_maintenance();
    void show_finished();
    void show_countdown(std::int64_t seconds_left);
    void draw_header();
    void draw_outside();
    void draw_ranking();
    void place_own_picture(int line);
    void keep_picture(const std::string& id, const SpriteRef& picture);
    void show_views(bool ranking, bool outside, bool finish);

    std::deque<HeldPicture> Imag_facebook;  // most recently used last, bounded
    std::deque<std::string> picture_requests_;
    std::optional<double> end_instant_;  // world time at which the tournament ends
    std::int64_t end_from_value_ = 0;    // the stored time left the end instant was taken from
    std::uint64_t picture_epoch_ = 0;    // bumped when held pictures are dropped
};

// The generated player name of n: a word chosen by n mod 7 (a negative remainder takes "SPINNER")
// followed by n ("LUCKY15").
std::string NAMEDEF(std::int32_t n);

}  // namespace zel
