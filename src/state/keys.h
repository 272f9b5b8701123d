// Every key the game keeps in the player store, with the type it is kept with. Code reads and writes
// the store through these (store.get(keys::V0017), store.set(keys::V1000, text)), so a mistyped name
// does not compile instead of quietly starting a new key, and neither does a value of the wrong type.
// Names are the short codes the store has always used on devices and at the game server; they cannot
// change without losing the players' data. Dates are text in the device culture's date-and-time form.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "state/pref_key.h"

namespace zel::keys {

// Account, coins and progress
inline constexpr StringKey V1000{"V1000"};  // coin balance: decimal text of an int64
inline constexpr IntKey V001{"V001"};       // coin balance of old installs; only read, to seed V1000
inline constexpr LongKey V0012L{"V0012L"};  // balance at the start of this run (session profit)
inline constexpr IntKey V003{"V003"};       // player level
inline constexpr FloatKey V002{"V002"};     // experience gathered inside the current level
inline constexpr StringKey V0013{"V0013"};  // date: end of the double-experience boost
inline constexpr IntKey V004{"V004"};       // bonus-wheel spins held
inline constexpr IntKey V0018{"V0018"};     // account id at the game server; 0 = none yet
inline constexpr IntKey V0040{"V0040"};     // purchase tiers paid, as known to the client
inline constexpr IntKey V0019{"V0019"};     // index of the bet denomination last chosen
inline constexpr IntKey V0017{"V0017"};     // id (1..9) of the machine being played
inline constexpr IntKey V0014{"V0014"};     // free spins left in the running series
inline constexpr IntKey V0024{"V0024"};     // machine whose art was loaded last in this run

// Timed bonuses and offers
inline constexpr StringKey V007{"V007"};                       // date: end of the 24-hour bonus wait
inline constexpr IntKey V008{"V008"};                          // 1 while the 24-hour bonus wait runs
inline constexpr StringKey V0016{"V0016"};                     // date: end of the 2-hour bonus wait
inline constexpr IntKey V0009{"V0009"};                        // 1 while the 2-hour bonus wait runs
inline constexpr IntKey V0037{"V0037"};                        // non-zero: gifts already sent today
inline constexpr StringKey V0006{"V0006"};                     // date: end of the current sale offer
inline constexpr IntKey V0020{"V0020"};                        // 1 while a sale offer runs
inline constexpr IntKey V005{"V005"};                          // offer pack (0..4) the sale shows
inline constexpr IntKey TIPO_OFERTA{"TIPO_OFERTA"};            // offer type 1..5 chosen by the server
inline constexpr IntKey DESCUENTO_OFERTA{"DESCUENTO_OFERTA"};  // offer discount chosen by the server
inline constexpr IntKey V_FB{"V_FB"};                          // 1 once the wheel's share reward was taken
inline constexpr StringKey V_FB_DATE{"V_FB_DATE"};             // date: when the share reward is offered again
inline constexpr StringKey HOY{"HOY"};                         // date: the server's clock, as last received
// Bought or shared wheel spins not played yet: their multipliers, oldest first, comma-separated ("10,25").
inline constexpr StringKey RULETA_PENDIENTE{"RULETA_PENDIENTE"};

// Tournament and server-driven state
inline constexpr IntKey V0023{"V0023"};                    // seconds until the tournament ends
inline constexpr FloatKey V0026{"V0026"};                  // tournament points not yet sent ("WIN_XP")
inline constexpr FloatKey PUNTOS_TORNEO{"PUNTOS_TORNEO"};  // tournament points as the server counts
inline constexpr IntKey POS_TORNEO{"POS_TORNEO"};          // place in the tournament ranking
inline constexpr IntKey V0027{"V0027"};                    // largest tournament prize, in coins
inline constexpr IntKey V0028{"V0028"};                    // 1 when outside the ranking
inline constexpr IntKey V0029{"V0029"};                    // number of paid places
inline constexpr IntKey V0030{"V0030"};                    // number of players in the tournament
inline constexpr IntKey V0031{"V0031"};                    // tournament prize won, not yet collected
inline constexpr IntKey V0032{"V0032"};                    // half the last collected prize, for sharing
inline constexpr IntKey V0033{"V0033"};                    // place reached in the last tournament
inline constexpr StringKey V0038{"V0038"};                 // server text shown with a tournament prize
inline constexpr StringKey V0039{"V0039"};                 // tournament name
inline constexpr IntKey MANTENIMIENTO{"MANTENIMIENTO"};    // 1 while the server reports maintenance
inline constexpr FloatKey V0034{"V0034"};                  // seconds between two ranking uploads
inline constexpr IntKey V0022{"V0022"};                    // the server's "INFO_BD" flag
inline constexpr IntKey V0025{"V0025"};                    // id of the last server message received
inline constexpr IntKey RECOMPENSA{"RECOMPENSA"};          // reward value sent by the server; kept only
// Version of the weight tables held; a server restore may store it as text, which the slot-scene
// lobby reads as such (see ensure_start_keys).
inline constexpr IntKey FRE_MAQ{"FRE_MAQ"};

// Statistics
inline constexpr IntKey TESTDebug{"TESTDebug"};  // 1 once the machine statistics were reset
inline constexpr FloatKey V0036{"V0036"};        // application version of the last run

// Facebook, push and ads
inline constexpr IntKey V0010{"V0010"};                     // 0 never logged in, 1 in, 2 logged out
inline constexpr StringKey ID_FACEBOOK{"ID_FACEBOOK"};      // user id; "null" or empty = none
inline constexpr StringKey NAME_FACEBOOK{"NAME_FACEBOOK"};  // first name
inline constexpr StringKey EMAIL_FACEBOOK{"EMAIL_FACEBOOK"};
inline constexpr IntKey GIFT_TOTAL{"GIFT_TOTAL"};  // gifts received, ever
inline constexpr IntKey GIFT_OPEN{"GIFT_OPEN"};    // gifts opened; unopened = total - open
// The Facebook link the server has not confirmed yet: 0 none, 1 a link to send, 2 a link to send whose
// answer also says whether this account gets the first-login bonus.
inline constexpr IntKey FB_LINK_WAIT{"FB_LINK_WAIT"};
inline constexpr IntKey FB_UNLINK_WAIT{"FB_UNLINK_WAIT"};  // 1: a logout the server has not confirmed
inline constexpr IntKey GIFT_LAST_ID{"GIFT_LAST_ID"};      // server id of the last gift taken in
inline constexpr StringKey ONESIGNAL{"ONESIGNAL"};         // push id of this device, or "NULL"
inline constexpr IntKey ANUNCIOS{"ANUNCIOS"};              // videos requested through the ad controller

// Purchases: what each product bought is to give (a JSON object by product id, written before the store
// is asked), and the store transactions already granted (a JSON array of ids, the latest kept), so a
// payment delivered twice or after a restart grants once and what was paid for.
inline constexpr StringKey IAP_ORDERS{"IAP_ORDERS"};
inline constexpr StringKey IAP_GRANTED{"IAP_GRANTED"};

// Settings and housekeeping
inline constexpr IntKey V0021{"V0021"};      // sound on (1) / off (0)
inline constexpr IntKey V0035{"V0035"};      // vibration on (1) / off (0)
inline constexpr IntKey V0041{"V0041"};      // automatic rotation on (1) / locked (0)
inline constexpr IntKey DEV_POS{"DEV_POS"};  // picture orientation: 0 upright, 2 upside down
inline constexpr IntKey V0011{"V0011"};      // number of starts
inline constexpr IntKey V0015{"V0015"};      // 1 once the player went to rate the game
inline constexpr BoolKey AVISO{"AVISO"};     // privacy policy and terms accepted

// The game server link
inline constexpr StringKey TOKEN_USER{"TOKEN_USER"};  // the account's credential; never logged or shown
inline constexpr StringKey INSTALL_ID{
    "INSTALL_ID"};                             // 32 hex digits made once, before the first account post
inline constexpr IntKey RANK_SEQ{"RANK_SEQ"};  // number of the next ranking upload (from 1)
// Purchases the server has not acknowledged yet, as a JSON array (see client/purchase_outbox.h).
inline constexpr StringKey PURCHASE_OUTBOX{"PURCHASE_OUTBOX"};
// Coupon rewards the server granted and the player has not collected yet, oldest first ("2:500,3:2").
inline constexpr StringKey CUPON_PENDIENTE{"CUPON_PENDIENTE"};
// Push rewards (see client/push_claim_book.h): claims asked of the server and not yet answered, as a
// JSON array, and the last claims paid on this device, as a JSON array of ids.
inline constexpr StringKey PUSH_CLAIMS_OUT{"PUSH_CLAIMS_OUT"};
inline constexpr StringKey PUSH_CLAIMS_PAID{"PUSH_CLAIMS_PAID"};
// The push id the server said it holds for the account ("" until it has said).
inline constexpr StringKey ONESIGNAL_SENT{"ONESIGNAL_SENT"};

// Numbered keys, one per machine (1..9) or lobby place. Each builder refuses a number out of range
// with a diagnostic line and gives nothing, so nothing can be written under a key the game never
// reads.
inline constexpr std::array<IntKey, 9> kSpinCounts = {IntKey{"SPIN1"}, IntKey{"SPIN2"}, IntKey{"SPIN3"},
                                                      IntKey{"SPIN4"}, IntKey{"SPIN5"}, IntKey{"SPIN6"},
                                                      IntKey{"SPIN7"}, IntKey{"SPIN8"}, IntKey{"SPIN9"}};
inline constexpr std::array<FloatKey, 9> kMachineWins = {
    FloatKey{"MAQ1"}, FloatKey{"MAQ2"}, FloatKey{"MAQ3"}, FloatKey{"MAQ4"}, FloatKey{"MAQ5"},
    FloatKey{"MAQ6"}, FloatKey{"MAQ7"}, FloatKey{"MAQ8"}, FloatKey{"MAQ9"}};
inline constexpr std::array<StringKey, 9> kWeightTables = {StringKey{"M1"}, StringKey{"M2"}, StringKey{"M3"},
                                                           StringKey{"M4"}, StringKey{"M5"}, StringKey{"M6"},
                                                           StringKey{"M7"}, StringKey{"M8"}, StringKey{"M9"}};
inline constexpr std::array<IntKey, 9> kLobbyPlaces = {
    IntKey{"ORDEN_1"}, IntKey{"ORDEN_2"}, IntKey{"ORDEN_3"}, IntKey{"ORDEN_4"}, IntKey{"ORDEN_5"},
    IntKey{"ORDEN_6"}, IntKey{"ORDEN_7"}, IntKey{"ORDEN_8"}, IntKey{"ORDEN_9"}};

std::optional<IntKey> spin_count(int machine);       // "SPIN" + id: paid spins played on it
std::optional<FloatKey> machine_wins(int machine);   // "MAQ" + id: sum of its wins / bet denomination
std::optional<StringKey> weight_table(int machine);  // "M" + id: its symbol-weight table text
std::optional<IntKey> lobby_place(int machine);      // "ORDEN_" + id: its place in the lobby list

// Keys with an open-ended part, written by the Facebook intake.
inline constexpr std::string_view kGiftSenderPrefix = "GIFT_ID_";
inline constexpr std::string_view kFacebookFieldPrefix = "USER_FB_";
// "GIFT_ID_" + n: the sender id of gift n (from 0, in arrival order); nothing for a negative n.
std::optional<StringKey> gift_sender(int n);
// "USER_FB_" + field: one field of the Facebook profile answer; nothing for an empty field name or
// one too long for a key.
std::optional<StringKey> facebook_field(std::string_view field);

// One row of the table, for tests and diagnostics.
struct KeyInfo {
    std::string_view name;
    PrefType type;
};

// Every key with a fixed name, the numbered ones included, in the order above.
const std::vector<KeyInfo>& every_key();

}  // namespace zel::keys
