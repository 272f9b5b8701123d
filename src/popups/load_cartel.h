// The popup manager (on the object "LOAD_CARTEL"): the one controller of every popup of the game and of
// the two side panels, the level panel and the menu.
//
// One popup holds the slot at a time (`cargado`), from the start of its slide-in to the end of its
// slide-out; requests made meanwhile wait in line and are tried once a second, so the next one comes up
// about a second after the slot frees. A request for a popup already holding the slot or already in
// line is dropped. The manager fills a popup's texts as it opens (`LOAD`), receives every press on a
// popup control and dispatches it by the touched object's name, and answers the Back key: once a
// frame, closing the popup, the level panel or the menu, in that order, before anything else may act.
//
// A popup's controls act only while that popup holds the slot and is not sliding out, so a second tap
// on a collect button during the slide-out pays nothing. The level-up popup, which pays on collect,
// closes only through its collect; the welcome popup and the privacy notice ignore Back, and the menu
// and the level panel leave them in place.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/hud_popups.h"
#include "engine/component.h"
#include "engine/curve.h"
#include "engine/field_list.h"
#include "engine/render_components.h"
#include "engine/sequence.h"
#include "popups/popup_services.h"
#include "popups/popups_run.h"
#include "popups/rules/store_rules.h"

namespace zel {

class SONIDOS;
class PrefStore;
class CREADOR_COINS;
class GiftBox;
class CouponField;

// One request to the manager, as it was asked for (kept in order for tests and diagnostics).
struct PopupRequest {
    enum class Kind { Cartel, Torneo } kind = Kind::Cartel;
    int modo = 0;  // go_CARTELES: 1 opens, 0 closes; go_TORNEO: 1 shows, 0 hides
    int id = 0;
    friend bool operator==(const PopupRequest&, const PopupRequest&) = default;
};

class LOAD_CARTEL : public ComponentOf<LOAD_CARTEL>, public Inspectable, public HudPopups {
public:
    static constexpr int kPopups = 21;
    static constexpr int kMenuEntries = 7;
    // Popups with a meaning of their own to the manager.
    static constexpr int kLevelPanel = 3, kMenu = 4, kLevelUp = 6, kNewMachine = 7, kFacebook = 8,
                         kTournamentPrize = 9, kServerMessage = 10, kTournamentButton = 11,
                         kTournamentPanel = 12, kTwoHourBonus = 13, kWelcome = 15, kRateUs = 16, kGifts = 17,
                         kCouponResult = 18, kPrivacy = 20;
    // Slides: a popup 7 units from off screen right, 0.075 of the way every 0.01 s.
    static constexpr float kSlideFrom = 7, kSlideStep = 0.075f;
    static constexpr double kSlideWait = 0.01;
    static constexpr double kQueuePoll = 1.0;  // how often a waiting request tries the slot

    void start() override;
    void update() override;
    void inspect(FieldList& out) const override;

    // Opens (modo 1) or closes (modo 0) popup `id`: the entry point every screen uses.
    void go_CARTELES(int modo, int id);
    void go_CARTELES2(int modo, int id) override;
    // Opens or closes the coupon result popup (18) for a result of kind `tipo` worth `valor`.
    void go_CARTELES_3(int modo, int tipo, int valor);
    // Fills popup `id`'s texts.
    void LOAD(int id);
    // Side panels: 3 the level panel, 4 the menu (each with its slide), 5 the menu shown or hidden at once.
    void go_info(int modo, int id);
    // The slot screen turned sideways: the level panel and the tournament panel stay shown beside it.
    void PASAR_HORIZONTAL();
    // Shows (1) or hides (0) the tournament object `id` (11 the button, 12 the panel) at once.
    void go_TORNEO(int modo, int id);
    void TIMER(const std::string& tiempo) override;
    void load_cartel_3() override;
    // The press of this frame on a popup control, dispatched by the touched object's name.
    void click();
    // The Back key of this frame; true when a popup, panel or menu took it (or the game quits). Safe to
    // call from any behaviour in the frame: the press is handled once, and later calls give the answer.
    bool back_key();
    // The menu's settings: a non-zero valor flips the stored flag first; 0 only shows it.
    void cambiarsonido(int valor);
    void cambiarvibrate(int valor);
    void cambiarori(int valor);
    // The sound of a completed purchase.
    void sonarcompra();
    // After 0.75 s, the new-machine popup when the level unlocks a machine.
    void maquinanew();
    // The ad-readiness countdown on the 2-hour bonus popup's ad button (one at a time).
    void comprobarads();
    // The store's offer as the game server set it in the player's store, applied; then, a moment
    // later, a new sale if one is due and the store and sale popups filled again.
    void ofertavigente();
    // A new 20-minute sale, when the last one ended more than 20 minutes ago.
    void crear_oferta_sale();
    // The offer in effect (kept for the run by the game; this manager's own when the game has none).
    const store::OfferState& offer() const;
    // The menu's count of unopened gifts and its badge, from the store.
    void refresh_gift_badge();

    // True while popup `id` holds the slot and is not sliding out: its controls may act.
    bool control_live(int id) const;
    bool closing() const { return closing_; }
    // Requests waiting for the slot, first in line first.
    std::vector<int> waiting() const { return {queue_.begin(), queue_.end()}; }
    bool quit_requested() const { return quit_requested_; }
    // The coupon result's kind and value, as its popup was last asked for.
    int coupon_kind() const { return coupon_kind_; }
    int coupon_value() const { return coupon_value_; }

    // Gifts, coupons and rate-us (gift_coupon_popups.cpp).
    void load_cartel_16();
    void load_cartel_17();
    // Popup 18 as the tournament message, and as the result of a coupon of kind `modo` worth `cantidad`.
    void load_cartel_18();
    void load_cartel_18_b(int modo, int cantidad);
    void load_cartel_19();
    // Opens the next waiting gift: paid at once, then shown over 3 s; nothing while one is opening or
    // when none waits.
    void GIFT();
    // The day's gifts were sent: the send button says so, and the popup is refilled a second later.
    void LOAD2();
    // The picture of the next gift's sender.
    void cargarimagen2();
    // Opens the support e-mail.
    void SendEmail();
    // A coupon result from the game server: a paying one is kept in the profile until it is collected,
    // then popup 18 shows it. Kinds outside 0..5 change nothing.
    void recibir_cupon(int modo, int valor);
    // The rate-us page (0, 1 or 2) for the program run.
    int& POSVALOR();
    // The addresses opened so far (the store listing, the support e-mail...), latest last.
    const std::vector<std::string>& opened_addresses() const { return opened_; }
    void open_address(const std::string& address);

    const std::vector<PopupRequest>& requests() const { return requests_; }
    int level_panel_refreshes() const { return level_panel_refreshes_; }
    const std::string& sale_countdown() const { return sale_countdown_; }
    int pasar_horizontal_requests() const { return pasar_horizontal_requests_; }

    // Scene references (wired by the scene).
    std::array<GameObject*, kPopups> CARTELES{};  // popup objects by id
    std::array<GameObject*, kMenuEntries> MENUDIVER{};
    GameObject* go_STORE = nullptr;  // the backdrop shown with any popup; on the camera, it covers its view
    SpriteRenderer* BLUR_MATERIAL = nullptr;  // its alpha follows the slide
    AnimationCurve curva = AnimationCurve::ease_in_out(0, 0, 1, 1);
    SONIDOS* SONIDO = nullptr;
    GameObject* sonido = nullptr;  // the menu's sound-on mark
    SpriteRenderer* VIBRATE = nullptr;
    std::array<SpriteRef, 2> VIBRATE_s{};  // on, off
    SpriteRenderer* ORI = nullptr;
    std::array<SpriteRef, 2> ORI_s{};   // on, off
    GameObject* GIFT_NUMBER = nullptr;  // the unopened-gifts badge
    TextBox* TEXTOS_MENU_GIFT = nullptr;
    SpriteRenderer* MAQ_7 = nullptr;  // the new machine's picture
    std::array<SpriteRef, 8> MAQS{};  // by unlock level 5, 10, ..., 40
    GameObject* EARN_GO = nullptr;
    GameObject* PRICES_GO = nullptr;
    GameObject* conface = nullptr;
    GameObject* sinface = nullptr;
    // Gifts, coupons and rate-us.
    CREADOR_COINS* TIRARCOINS = nullptr;
    GameObject* MINIWIN = nullptr;  // the win banner's template, copied for a coupon's coins
    GiftBox* ANIME_GIFT = nullptr;
    SpriteRenderer* cara_gift = nullptr;          // the sender's picture
    SpriteRef cara_gift_default{};                // what it shows when there is no picture
    std::array<GameObject*, 2> BOTONGIFT{};       // open, send
    std::array<GameObject*, 3> VALORAR{};         // the rate-us pages' groups
    SpriteRenderer* TITLULO_VALORANOS = nullptr;  // its pictures are descon[0] and [1], below
    CouponField* txb_field = nullptr;             // the coupon code field
    SpriteRenderer* ICONO_18 = nullptr;           // popup 18's picture: a coupon, or the tournament's cup
    std::array<SpriteRef, 2> ICONO_18_s{};
    SlotScreenLink SLOT_C;  // on the slot screen only
    // Whether the slot screen stands upright, for a scene that wires only that much of it.
    std::function<bool()> slot_upright;
    PopupServices services;
    StorePurchases purchases;
    // `descon`: the rate-us popup's title pictures (0 the suggestion's, 1 the rating's), then the
    // multiplier badges "x2".."x10" at their multiplier.
    std::array<SpriteRef, 11> descon{};
    SpriteRenderer* OFERTA_0_COIN = nullptr;       // the store's multiplier badge
    GameObject* OFERTA_0_DINERO = nullptr;         // the store's discount badge
    SpriteRenderer* OFERTA_1_COIN_S = nullptr;     // the sale's coin art with its multiplier
    std::array<GameObject*, 3> OFERTA_14{};        // the promotion's artworks: multiplier, discount, both
    std::array<SpriteRenderer*, 2> OFERTA_14_2{};  // the badges on artworks 0 and 2
    GameObject* SPIN_ROW_3 = nullptr;              // the wheel popup's share-and-spin row
    GameObject* SPIN_ROWS = nullptr;               // all three rows, centred on those shown

    // State.
    int cargado = -1;    // the popup holding the slot, or -1
    int EN_CARTEL = -1;  // the popup Back closes, or -1
    bool MOVECANVAS = true;
    bool PANELES = false;
    bool EN_INFO = false, EN_MENU = false;
    bool exit_info = true, exit_menu = true;
    int CARTEL_PENDIENTE = -1;  // 17 open gifts, 98 share for a spin, 99 share a win, after a login
    bool LEVEL_UP_BLOCK = false;
    bool MOSTRAR_CUPON = false;
    bool loadads = false;
    bool abriendo = false;  // a gift is being opened
    std::string txb_cupon;  // the coupon code as typed
    float valorgui = 1;     // the coupon field's screen scale
    int CARTEL_18 = 0;      // what popup 18 shows: -1 the tournament message, else a coupon kind
    int CARTEL_18_valor = 0;
    std::string SUPPORT_EMAIL;
    int MSG_TIPO = 0;
    std::string MSG_TITULO, MSG_MENSAJE, MSG_BOTTON1, MSG_BOTTON2;
    std::string MARKET = "GPLAY";
    std::string URL_MARKET, URL_POLITICAS, URL_TERMINOS, URL_FACE, URL_TWIT;
    // Store listings by market; the one for MARKET becomes URL_MARKET at start.
    std::string URL_GPLAY, URL_AMAZON;

    // The store's tables.
    static constexpr std::array<std::int64_t, 6> INAPP_BASE{2000, 6000, 20000, 50000, 200000, 500000};
    static constexpr std::array<int, 11> arraybuy{100, 200, 300, 400, 500, 1000, 2000, 2500, 5000, 10000, 0};
    static constexpr std::array<const char*, 11> INAPP_BASE_DOLAR{
        "0.99", "1.99", "2.99", "3.99", "4.99", "9.99", "19.99", "24.99", "49.99", "99.99", ""};

private:
    PrefStore* store() const;
    GameObject* popup(int id) const;
    TextBox* box(int id, const char* name) const;
    void set_text(int id, const char* name, const std::string& text, const char* style);
    void sound(int effect);
    void cover_view();
    void open_now(int id);
    void close_now(int id);
    void queue_open(int id);
    Sequence pump_queue();
    Sequence animarcartel(bool modo, int id);
    Sequence animarinfo(bool modo);
    Sequence animarmenu(bool modo);
    Sequence timed_facebook_loader();
    Sequence ads_countdown();
    Sequence gifts_opener();
    bool portrait() const;
    bool closes_by_back(int id) const;
    bool menu_may_close(int id) const;
    void dispatch(const std::string& name);
    bool popup_control(const std::string& name);
    void after_facebook_login();
    void start_popups();

    void load_cartel_0();
    void load_cartel_1();
    void load_cartel_2();
    void load_cartel_5();
    void load_cartel_14();
    bool store_control(const std::string& name);
    store::OfferState& offer_state();
    Sequence offer_follow_up();
    void load_cartel_6();
    void load_cartel_7();
    void load_cartel_8();
    void load_cartel_9();
    void load_cartel_10();
    void load_cartel_13();
    void load_cartel_15();
    Sequence gift_sequence(std::int64_t value);
    Sequence gifts_sent_refill();
    Sequence coupon_field_loader();
    void collect_popup_18();
    bool gift_coupon_control(const std::string& name);
    void start_gift_coupon();
    void show_gift_count();
    void close_menu_for_popup();

    bool closing_ = false;
    std::deque<int> queue_;
    SequenceHandle pump_, slide_, info_slide_, menu_slide_, ads_, gifts_opener_;
    SequenceHandle gift_, gifts_sent_, coupon_field_;
    std::optional<std::pair<int, int>> coupon_asked_;  // the coupon result popup 18 is to show next
    PopupsRun own_run_;                                // used when the session keeps none
    std::vector<std::string> opened_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // picture answers after the popups went
    std::uint64_t picture_epoch_ = 0;
    int unlock_level_ = 0;  // the level the new-machine popup shows, as it was asked for
    int coupon_kind_ = 0, coupon_value_ = 0;
    std::int64_t back_frame_ = -1;
    bool back_answer_ = false;
    bool quit_requested_ = false;
    std::vector<PopupRequest> requests_;
    int pasar_horizontal_requests_ = 0;
    int level_panel_refreshes_ = 0;
    std::string sale_countdown_;
    store::OfferState own_offer_;
    SequenceHandle offer_follow_up_;
};

}  // namespace zel
