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
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/render_components.h"
#include "engine/sequence.h"
#include "tournament/rules/ranking_texts.h"

namespace zel {

class GameObject;
class LOAD_CARTEL;
class PictureSource;
class PrefStore;

class TORNEO_RANKING : public ComponentOf<TORNEO_RANKING>, public Inspectable {
public:
    static constexpr int kLines = 3;

    void start() override;
    void update() override;
    void on_destroy() override;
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
    std::array<TextBox*, 5> T_BOTTON{};           // tab: name, countdown, "#1 WINS", top prize, paid places
    std::array<TextBox*, kLines> T_BOTTON_POS{};  // tab: the places of the three lines
    std::array<SpriteRenderer*, kLines> ICON_BOTTON{};  // tab: the pictures of the three lines
    std::array<TextBox*, 6> T_OUT{};                    // outside view (and its tab copy: texts 3 to 5)
    std::array<TextBox*, 6> T_INFO{};  // header: countdown, name, players, "#1 WINS", prize, places
    std::array<TextBox*, kLines> T_RANKING_NAME{};
    std::array<TextBox*, kLines> T_RANKING_PUNTOS{};
    std::array<TextBox*, kLines> T_RANKING_COINS{};
    std::array<TextBox*, kLines> T_RANKING_POS{};
    std::array<SpriteRenderer*, kLines> ICON_RANKING{};
    ::zel::LOAD_CARTEL* LOAD_CARTEL = nullptr;
    // The looks of the ranking lines: each line's plate (the player's own line stands out) and the
    // badge behind its place (gold, silver and bronze for the first three places).
    std::array<SpriteRenderer*, kLines> line_plates{};
    std::array<SpriteRenderer*, kLines> line_badges{};
    SpriteRef plate_you, plate_other;
    std::array<SpriteRef, 4> badges{};  // places 1, 2, 3, then any other place
    // The outside view's bar, filled by the points gathered toward the entry threshold.
    GameObject* progress_fill = nullptr;
    float progress_width = 1;  // the bar's full width in its parent's units
    // The tab's first text holds the tournament's name, or the longer maintenance notice at a smaller
    // size.
    float tab_name_scale = 0.12f, tab_notice_scale = 0.07f;

    // State.
    SpriteRef SPRITEMIO;    // the player's own picture, once fetched
    int POSICIONFOTO = -1;  // line where the player's own picture was last placed
    bool acabado = false;   // the finished view is showing

    // The picture held for a Facebook id, if any.
    std::optional<SpriteRef> held_picture(const std::string& facebook_id) const;
    // Ids whose pictures were asked for, oldest first (for tests and the driver).
    const std::deque<std::string>& picture_requests() const { return picture_requests_; }

    // At most this many other players' pictures are held; the least recently shown goes first.
    static constexpr std::size_t kHeldPictures = 16;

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
    void draw_ranking(const std::array<int, kLines>& entries);
    void draw_own_line(int line);
    void draw_other_line(int line, int entry);
    void place_badge(int line, std::string_view place);
    void fetch_own_picture(int line);
    void show_own_picture(const SpriteRef& picture);
    void keep_picture(const std::string& id, const SpriteRef& picture);
    const SpriteRef* use_picture(const std::string& id);
    void drop_pictures();
    void show_views(bool ranking, bool outside, bool finish);
    void set_picture(SpriteRenderer* icon, const SpriteRef& picture);

    SequenceHandle loop_;
    std::deque<HeldPicture> Imag_facebook;  // most recently shown last, at most kHeldPictures
    std::set<std::string> pending_;         // ids whose pictures are on their way
    std::deque<std::string> picture_requests_;
    bool own_pending_ = false;
    // The countdown keeps the instant the tournament ends, so the time shown stays true however late
    // the frames come; the stored value is still counted down for the rest of the game.
    std::optional<double> end_instant_;    // world time at which the time left reaches zero
    std::optional<std::int32_t> written_;  // the time left this panel last stored
    std::uint64_t picture_epoch_ = 0;      // bumped when held pictures are dropped
    std::shared_ptr<int> alive_;           // fetches that outlive the panel find it gone
    std::string bad_yo_;                   // the broken line number last reported
};

}  // namespace zel
