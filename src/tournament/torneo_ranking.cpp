/*
 * Drives the tournament panel and its tab from values in the pref store. One sequence counts the
 * time left down about once a second, while actualizarranking redraws the header and then either
 * the outside view or the three ranking lines. The sequence also sets acabado, which holds off
 * drawing and picture requests while the finished view is up. Pictures arrive through callbacks:
 * other players' go into a small list that a later draw looks up, the player's own is kept apart
 * and drawn on arrival. The draw helpers use the store without a null check, so they have to be
 * reached through actualizarranking.
 */
#include "tournament/torneo_ranking.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "display/text_setters.h"
#include "engine/culture.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "popups/load_cartel.h"
#include "settings/idioma.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "tournament/picture_source.h"

namespace zel {
namespace {

// Indexes of the interface texts the panel writes.
constexpr int kTextLoading = 36;
constexpr int kTextMaintenance = 48;
constexpr int kTextFinished = 49;
constexpr int kTextEnd = 50;
constexpr int kTextPlayers = 52;
constexpr int kTextFirstWins = 53;
constexpr int kTextUpTo = 54;
constexpr int kTextPrizes = 55;
constexpr int kTextEntry = 56;
constexpr int kTextYou = 57;
constexpr int kTextPoints = 58;

// An id shorter than this has no picture worth showing (test accounts, placeholders).
constexpr std::size_t kMinPictureId = 6;
// Length of the record of asked-for ids that inspect lists; nothing is fetched from that record,
// so dropping old entries loses no picture.
constexpr std::size_t kRequestsKept = 32;

// Any box, object or icon of the panel may be null: this helper, write_prize, show and set_picture
// pass over it, so callers need no checks of their own.
void write(TextBox* box, std::string_view text, std::string_view style) {
    if (box) SetTextos(*box, text, style);
}

// The coin glyph followed by an amount in the prize style.
void write_prize(TextBox* box, std::string_view amount) {
    // The glyph has to stay outside the style span, which is why this builds the text itself
    // instead of going through write.
    if (!box) return;
    box->first_visible_char = 0;
    box->text = std::string(kCoinGlyph) + style_span("CARTEL_AMARILLO", amount);
}

void show(GameObject* o, bool on) {
    if (o) o->set_active(on);
}

// 1, 2 or 3 for the first three places, else 0.
int podium(std::string_view place) {
    // The match is on the exact text, so an empty place or "01" counts as no podium place.
    return place == "1" ? 1 : place == "2" ? 2 : place == "3" ? 3 : 0;
}

}  // namespace

PrefStore* TORNEO_RANKING::store() const {
    return world().service<PrefStore>();
}

PictureSource* TORNEO_RANKING::pictures() const {
    return world().service<PictureSource>();
}

void TORNEO_RANKING::start() {
    // Picture callbacks hold a weak pointer to this token and do nothing once on_destroy has
    // released it, so a late answer cannot touch a destroyed panel.
    alive_ = std::make_shared<int>(0);
    loop_ = start_sequence(cronometro());
}

void TORNEO_RANKING::update() {
    // The loop ends with the object's sequences when it is switched off; it starts over when it is
    // switched on again.
    if (!loop_.running()) loop_ = start_sequence(cronometro());
    // The tournament stays within reach: when a layout change has hidden both the panel and its tab
    // (the screen put back upright with the panels hidden), the tab comes back.
    if (!LOAD_CARTEL) return;
    GameObject* tab = LOAD_CARTEL->CARTELES[11];
    GameObject* panel = LOAD_CARTEL->CARTELES[12];
    if (tab && panel && !tab->active_self() && !panel->active_self()) tab->set_active(true);
}

void TORNEO_RANKING::on_destroy() {
    alive_.reset();
}

// The countdown loop. Every path through it waits at least once, so a missing store or key cannot
// make it spin. The end time and the last written value are members, not locals, so a loop
// restarted by update carries on with the same countdown.
Sequence TORNEO_RANKING::cronometro() {
    while (true) {
        PrefStore* s = store();
        if (s && s->get(keys::MANTENIMIENTO) == 1) {
            show_maintenance();
            co_await wait(15);
            continue;
        }
        co_await wait(1);
        // Looked up again because the sequence was suspended in between and the service may have
        // changed.
        s = store();
        if (!s || !s->has(keys::V0023)) continue;
        show(CRONO, true);
        show(CRONO2, true);
        std::int32_t left = s->get(keys::V0023);
        if (left >= 0) {
            // Time left is measured against a fixed end on the world clock, so late ticks do not
            // add up. A 90 read at clock time 100 puts the end at 190; a tick at 103.2 then shows
            // 87, the rounded 86.8.
            const double now = world().clock().time();
            // A value this panel did not write is a new time from the server: the end is that far
            // from now.
            if (!end_instant_ || written_ != left) end_instant_ = now + left;
            const double rest = *end_instant_ - now;
            // Rounding hides small tick jitter, and up to half a second past the end still counts
            // as 0. The cap keeps the rounded value within 32 bits.
            left = rest < -0.5 ? -1 : static_cast<std::int32_t>(std::lround(std::min(rest, 2147483647.0)));
            if (left < 0) {
                // Reached when the end passed between two ticks, for example while the loop was
                // not running; storing -1 makes the following passes take the finished path
                // directly.
                s->set(keys::V0023, left);
                written_ = left;
            }
        }
        if (left < 0) {
            show_finished();
            // acabado stays true during this wait. As long as "V0023" is negative, the next pass
            // shows the finished view again.
            co_await wait(5);
            acabado = false;
            continue;
        }
        show_countdown(left);
        // Stores what the next tick should find, so that a different number can be recognised as a
        // new time. After 0 has been shown this stores -1, and the next tick finishes the
        // tournament.
        s->set(keys::V0023, left - 1);
        written_ = left - 1;
    }
}

void TORNEO_RANKING::show_maintenance() {
    // The notice needs its own text scale on the box that otherwise holds the tournament name;
    // draw_header sets the name's scale again.
    if (T_BOTTON[0]) T_BOTTON[0]->text_scale = tab_notice_scale;
    write(T_BOTTON[0], texto(kTextMaintenance), "neon_yellow");
    show(CRONO, false);
    show(BOTTON_FINISH, false);
    show(BOTTON_RANKING, false);
    show(BOTTON_OUTRANKING, false);
}

void TORNEO_RANKING::show_finished() {
    write(T_INFO[0], texto(kTextEnd), "neon_yellow");
    write(T_OUT[2], texto(kTextFinished), "CARTEL_SIN");
    write(T_OUT[3], texto(kTextFinished), "CARTEL_SIN");
    // Set before the pictures are dropped, so createimg accepts no new request for the ended
    // standings. POSICIONFOTO at -1 means no line holds the player's picture, and a picture
    // arriving now is kept but not drawn.
    acabado = true;
    DENTRO = 0;
    POSICIONFOTO = -1;
    drop_pictures();
    show_views(false, false, true);
    for (int j = 0; j < kLines; ++j) {
        set_picture(ICON_RANKING[static_cast<std::size_t>(j)], alldefault);
        set_picture(ICON_BOTTON[static_cast<std::size_t>(j)], alldefault);
    }
}

void TORNEO_RANKING::show_countdown(std::int64_t seconds_left) {
    const std::string shown = countdown_mm_ss(seconds_left);
    write(T_INFO[0], shown, "neon_yellow");
    write(T_BOTTON[1], shown, "neon_yellow");
}

// Redraws from the current store values and the standings members. During maintenance, after the
// end or without a countdown it draws nothing, leaving the view that cronometro chose.
void TORNEO_RANKING::actualizarranking() {
    PrefStore* s = store();
    if (!s || s->get(keys::MANTENIMIENTO) == 1 || acabado || !s->has(keys::V0023)) return;
    draw_header();
    const std::int32_t outside = s->get(keys::V0028);
    if (outside == 1) {
        draw_outside();
        return;
    }
    // Without a place there is no ranking to draw yet; the header is already fresh and the view
    // stays as it was.
    if (outside != 0 || s->get(keys::POS_TORNEO) == 0) return;
    std::array<int, kLines> entries{};
    if (!ranking_entries(yo, entries)) {
        // A line number from the server that names no line: the ranking stays as it was drawn.
        const std::string why = std::to_string(yo);
        // Logged once for each run of the same bad value, since redraws repeat; a valid line
        // clears the memory, so a later relapse is logged again.
        if (why != bad_yo_)
            log_line("tournament: the player's line " + why + " is not 0, 1 or 2; ranking kept");
        bad_yo_ = why;
        return;
    }
    bad_yo_.clear();
    // A ranking was reached, so the outside view must no longer be held at "LOADING" by this flag.
    DENTRO = 0;
    draw_ranking(entries);
}

void TORNEO_RANKING::draw_header() {
    PrefStore& s = *store();
    const Culture& culture = culture_of(world());
    const std::string name = shown_server_text(s.get(keys::V0039), kMaxTournamentChars);
    const std::string players = " " + texto(kTextPlayers) + " " + culture.plain(s.get(keys::V0030));
    const std::string places =
        texto(kTextUpTo) + " " + culture.plain(s.get(keys::V0029)) + " " + texto(kTextPrizes);
    write(T_INFO[1], name, "neon_red");
    write(T_INFO[2], players, "neon_yellow");
    write(T_INFO[3], texto(kTextFirstWins), "CARTEL_SIN");
    if (T_INFO[4]) SetNUMBERMONEDA(*T_INFO[4], s.get(keys::V0027), 0, "CARTEL_AMARILLO", culture);
    write(T_INFO[5], places, "CARTEL_SIN");
    if (T_BOTTON[0]) T_BOTTON[0]->text_scale = tab_name_scale;
    write(T_BOTTON[0], name, "neon_red");
    write(T_BOTTON[2], texto(kTextFirstWins), "CARTEL_SIN");
    if (T_BOTTON[3]) SetNUMBERMONEDA(*T_BOTTON[3], s.get(keys::V0027), 0, "CARTEL_AMARILLO", culture);
    write(T_BOTTON[4], places, "CARTEL_SIN");
}

void TORNEO_RANKING::draw_outside() {
    PrefStore& s = *store();
    show_views(false, true, false);
    const float points = s.get(keys::V0026);
    write(T_OUT[0], texto(kTextEntry), "CARTEL_SIN");
    write(T_OUT[4], texto(kTextEntry), "CARTEL_SIN");
    const bool loading = outside_shows_loading(DENTRO, points);
    const std::string count =
        loading ? texto(kTextLoading) : culture_of(world()).fixed(static_cast<double>(points), 1) + " / 5";
    write(T_OUT[1], count, "CARTEL_AMARILLO");
    write(T_OUT[5], count, "CARTEL_AMARILLO");
    if (progress_fill) {
        // NaN passes through clamp unchanged, hence the finite check before it. Points of 2 give 2
        // / 5 = 0.4.
        const float part =
            loading ? 1.0f : std::clamp(std::isfinite(points) ? points / kEntryPoints : 0.0f, 0.0f, 1.0f);
        Transform& t = progress_fill->transform();
        t.set_local_scale({part, 1, 1});
        Vec3 at = t.local_position();
        // Scaling works about the centre, so the bar is shifted to keep its left end in place: at
        // 0.4 it moves left by 0.3 of progress_width.
        at.x = -progress_width * (1 - part) / 2;
        t.set_local_position(at);
    }
}

void TORNEO_RANKING::draw_ranking(const std::array<int, kLines>& entries) {
    show_views(true, false, false);
    for (int j = 0; j < kLines; ++j) {
        const int entry = entries[static_cast<std::size_t>(j)];
        if (entry == kOwnLine) {
            draw_own_line(j);
        } else {
            draw_other_line(j, entry);
        }
        if (SpriteRenderer* plate = line_plates[static_cast<std::size_t>(j)])
            plate->sprite = entry == kOwnLine ? plate_you : plate_other;
    }
}

void TORNEO_RANKING::draw_own_line(int line) {
    PrefStore& s = *store();
    const auto j = static_cast<std::size_t>(line);
    // Only a linked player gets the Facebook name and picture; otherwise both icons go back to the
    // default, which fetch_own_picture later recognises as a reason to draw again.
    if (s.get(keys::V0010) == 1) {
        write(T_RANKING_NAME[j], shown_server_text(upper_name(s.get(keys::NAME_FACEBOOK)), kMaxNameChars),
              "CARTEL_BLANCO");
        fetch_own_picture(line);
    } else {
        write(T_RANKING_NAME[j], texto(kTextYou), "CARTEL_BLANCO");
        set_picture(ICON_RANKING[j], youdefault);
        set_picture(ICON_BOTTON[j], youdefault);
    }
    const Culture& culture = culture_of(world());
    write(T_RANKING_PUNTOS[j], texto(kTextPoints) + " " + culture.plain(s.get(keys::PUNTOS_TORNEO)),
          "CARTEL_SIN");
    const std::string place = culture.plain(s.get(keys::POS_TORNEO));
    write(T_RANKING_POS[j], "#" + place, "CARTEL_POSICION");
    write(T_BOTTON_POS[j], "#" + place, "CARTEL_POSICION");
    write_prize(T_RANKING_COINS[j], culture.plain(premio));
    place_badge(line, place);
}

// `entry` indexes the standings arrays and must be 0 or 1; kOwnLine must not get here, as -1 would
// turn into a huge index.
void TORNEO_RANKING::draw_other_line(int line, int entry) {
    const auto j = static_cast<std::size_t>(line);
    const auto e = static_cast<std::size_t>(entry);
    const std::string place = shown_server_text(id_pos[e], kMaxNumberChars);
    // Place "0" marks an entry with no player, so every field gets a placeholder and the badge
    // falls back to the one for no podium place.
    if (id_pos[e] == "0") {
        write(T_RANKING_NAME[j], "???", "CARTEL_BLANCO");
        write(T_RANKING_POS[j], "???", "CARTEL_POSICION");
        write(T_BOTTON_POS[j], "???", "CARTEL_POSICION");
        write(T_RANKING_COINS[j], "???", "CARTEL_AMARILLO");
        write(T_RANKING_PUNTOS[j], texto(kTextPoints) + " ???", "CARTEL_SIN");
        set_picture(ICON_RANKING[j], alldefault);
        set_picture(ICON_BOTTON[j], alldefault);
        place_badge(line, "");
        return;
    }
    // A non-zero number stands for a generated name and wins over the text name. Upper-casing
    // comes before escaping, so it cannot alter the escapes.
    const std::string name = id_names_I[e] != 0 ? NAMEDEF(id_names_I[e])
                                                : shown_server_text(upper_name(id_names[e]), kMaxNameChars);
    write(T_RANKING_NAME[j], name, "CARTEL_BLANCO");
    write(T_RANKING_POS[j], "#" + place, "CARTEL_POSICION");
    write(T_BOTTON_POS[j], "#" + place, "CARTEL_POSICION");
    write(T_RANKING_PUNTOS[j], texto(kTextPoints) + " " + shown_server_text(id_puntos[e], kMaxNumberChars),
          "CARTEL_SIN");
    write_prize(T_RANKING_COINS[j], culture_of(world()).plain(id_win[e]));
    // The pointer leads into the held list and is good only until that list changes, so it is used
    // at once.
    const SpriteRef* held = id_facebook[e].size() >= kMinPictureId ? use_picture(id_facebook[e]) : nullptr;
    set_picture(ICON_RANKING[j], held ? *held : alldefault);
    set_picture(ICON_BOTTON[j], held ? *held : alldefault);
    place_badge(line, place);
}

void TORNEO_RANKING::place_badge(int line, std::string_view place) {
    SpriteRenderer* badge = line_badges[static_cast<std::size_t>(line)];
    if (!badge) return;
    const int p = podium(place);
    // Places 1 to 3 use badges 0 to 2, and everything else uses badge 3.
    badge->sprite = badges[static_cast<std::size_t>(p == 0 ? 3 : p - 1)];
}

void TORNEO_RANKING::fetch_own_picture(int line) {
    const auto j = static_cast<std::size_t>(line);
    const bool shows_default = !ICON_RANKING[j] || ICON_RANKING[j]->sprite == youdefault;
    // Redraws are frequent; a picture already on the right line is left alone.
    if (line == POSICIONFOTO && !shows_default) return;
    if (line != POSICIONFOTO) {
        // Until the picture is there the line shows the player's default, never the last occupant's.
        set_picture(ICON_RANKING[j], youdefault);
        set_picture(ICON_BOTTON[j], youdefault);
    }
    POSICIONFOTO = line;
    if (!SPRITEMIO.empty()) {
        show_own_picture(SPRITEMIO);
        return;
    }
    const std::string id = store()->get(keys::ID_FACEBOOK);
    PictureSource* source = pictures();
    if (!source || own_pending_ || !is_facebook_id(id)) return;
    // Set before the call because the source may answer at once. A failed answer clears it too, so
    // a later redraw can ask again.
    own_pending_ = true;
    std::weak_ptr<int> alive = alive_;
    source->fetch_picture(id, [this, alive](std::optional<SpriteRef> picture) {
        if (alive.expired()) return;
        own_pending_ = false;
        if (!picture || picture->empty()) return;  // the default stays
        SPRITEMIO = *picture;
        // Uses the line held now, not the one at the time of the request, as the player may have
        // moved meanwhile.
        if (POSICIONFOTO >= 0) show_own_picture(SPRITEMIO);
    });
}

void TORNEO_RANKING::show_own_picture(const SpriteRef& picture) {
    const auto j = static_cast<std::size_t>(POSICIONFOTO);
    set_picture(ICON_RANKING[j], picture);
    set_picture(ICON_BOTTON[j], picture);
}

// Asks for another player's picture unless it is held or on its way. Its arrival draws nothing:
// the next draw_other_line finds it in the held list.
void TORNEO_RANKING::createimg(const std::string& facebook_id) {
    if (acabado) return;
    if (!is_facebook_id(facebook_id)) {
        log_line("tournament: no picture for the id \"" + shown_server_text(facebook_id, 40) +
                 "\": a Facebook id is 1 to 32 digits");
        return;
    }
    if (held_picture(facebook_id) || pending_.count(facebook_id)) return;
    picture_requests_.push_back(facebook_id);
    if (picture_requests_.size() > kRequestsKept) picture_requests_.pop_front();
    PictureSource* source = pictures();
    if (!source) return;
    // Marked before the call, since an immediate answer erases the mark again.
    pending_.insert(facebook_id);
    std::weak_ptr<int> alive = alive_;
    const std::uint64_t epoch = picture_epoch_;
    source->fetch_picture(facebook_id, [this, alive, epoch, facebook_id](std::optional<SpriteRef> picture) {
        if (alive.expired()) return;
        pending_.erase(facebook_id);
        // A picture asked for before the tournament ended belongs to standings no longer shown.
        if (epoch != picture_epoch_ || !picture || picture->empty()) return;
        if (!held_picture(facebook_id)) keep_picture(facebook_id, *picture);
    });
}

// New pictures go to the back and the front is dropped, so with use_picture moving each drawn one
// to the back, the picture unused for longest goes first.
void TORNEO_RANKING::keep_picture(const std::string& id, const SpriteRef& picture) {
    Imag_facebook.push_back({id, picture});
    while (Imag_facebook.size() > kHeldPictures) Imag_facebook.pop_front();
}

const SpriteRef* TORNEO_RANKING::use_picture(const std::string& id) {
    auto it = std::find_if(Imag_facebook.begin(), Imag_facebook.end(),
                           [&](const HeldPicture& h) { return h.id == id; });
    if (it == Imag_facebook.end()) return nullptr;
    HeldPicture moved = std::move(*it);
    Imag_facebook.erase(it);
    Imag_facebook.push_back(std::move(moved));
    return &Imag_facebook.back().picture;
}

// Raising the epoch makes answers still on their way count as stale, and clearing the pending ids
// lets the next tournament ask for them anew. The player's own picture is not dropped.
void TORNEO_RANKING::drop_pictures() {
    Imag_facebook.clear();
    pending_.clear();
    ++picture_epoch_;
}

// Returns a copy and leaves the order alone, so a mere check does not count as a use.
std::optional<SpriteRef> TORNEO_RANKING::held_picture(const std::string& facebook_id) const {
    for (const HeldPicture& held : Imag_facebook)
        if (held.id == facebook_id) return held.picture;
    return std::nullopt;
}

void TORNEO_RANKING::show_views(bool ranking, bool outside, bool finish) {
    show(RANKING, ranking);
    show(BOTTON_RANKING, ranking);
    show(OUTRANKING, outside);
    show(BOTTON_OUTRANKING, outside);
    show(FINISH, finish);
    show(BOTTON_FINISH, finish);
}

void TORNEO_RANKING::set_picture(SpriteRenderer* icon, const SpriteRef& picture) {
    if (icon) icon->sprite = picture;
}

void TORNEO_RANKING::inspect(FieldList& out) const {
    auto shown = [](const GameObject* o) { return o && o->active_self(); };
    const char* view = shown(RANKING)      ? "ranking"
                       : shown(OUTRANKING) ? "outside"
                       : shown(FINISH)     ? "finished"
                                           : "none";
    out.add("view", view);
    out.add("countdown", T_INFO[0] ? T_INFO[0]->text : std::string());
    out.add("yo", yo);
    out.add("premio", premio);
    out.add("DENTRO", DENTRO);
    out.add("acabado", acabado);
    out.add("POSICIONFOTO", POSICIONFOTO);
    out.add("held_pictures", Imag_facebook.size());
    out.add_list("picture_requests", picture_requests_);
}

}  // namespace zel
