/*
 * Serves the interface texts by number. The literals sit in a compile-time array of views, which
 * IDIOMA copies once into a larger array of strings on its first call and then keeps for the rest
 * of the run. texto is the checked way in: it tests the index and then reads that same array,
 * while code that subscripts IDIOMA() itself has to keep within 0..99 on its own.
 */
#include "settings/idioma.h"

namespace zel {
namespace {

// The interface texts, by index; the game has one language.
// The table keeps one text per line with its index beside it; the formatter would re-flow it.
// clang-format off
constexpr std::array<std::string_view, kFilledTexts> kEnglish{
    "🎁 Your Bonus is ready! Collect it now! 💰",  // 0
    "⚡Your Wheel Ticket is ready! Spin today and win big! 💸",  // 1
    "COLLECT TICKET",  // 2
    "COLLECT",  // 3
    "NEXT",  // 4
    "NEW TICKET",  // 5
    "BUY",  // 6
    "MOST",  // 7
    "POPULAR",  // 8
    "BEST VALUE",  // 9
    "HURRY UP! THIS OFFER EXPIRES IN",  // 10
    "FOR",  // 11
    "LEVEL UP FASTER!",  // 12
    "NEW MACHINES! MORE FREE COINS! HIGHER BETS!",  // 13
    "24H",  // 14
    "POINTS TO",  // 15
    "LEVEL",  // 16
    "NEXT 2H BONUS",  // 17
    "SESSION PROFIT",  // 18
    "PLAY AGAIN AND\nWIN MUCH MORE!",  // 19
    "WIN",  // 20
    "BUY & SPIN",  // 21
    "YOU REACH LEVEL",  // 22
    "YOU WIN",  // 23
    "MACHINE UNLOCKED!",  // 24
    "PLAY NOW",  // 25
    "LATER",  // 26
    "CONNECT WITH FACEBOOK",  // 27
    "OR PLAY AS A GUEST",  // 28
    "RECONNECT WITH FACEBOOK",  // 29
    "KEEP ME CONNECTED",  // 30
    "LOGOUT",  // 31
    "YOUR RANK",  // 32
    "WITH FACEBOOK",  // 33
    "GET YOUR COINS OR EARN\nTWICE BY WATCHING AN AD!",  // 34
    "WITH AD",  // 35
    "LOADING",  // 36
    "AD",  // 37
    "IN ALL COIN PURCHASES",  // 38
    "BUY COINS",  // 39
    "START PLAYING NOW FOR FREE",  // 40
    "ENJOYING\nZELVANO?",  // 41
    "YES",  // 42
    "NO",  // 43
    "WOULD YOU LIKE TO SEND US ANY SUGGESTION?",  // 44
    "SURE!",  // 45
    "WOULD YOU LIKE TO RATE US?, YOU WILL RECEIVE A LITTLE REWARD",  // 46
    "RATE US",  // 47
    "THE TOURNAMENT IS NOT AVAILABLE AT THIS MOMENT, PLEASE COME BACK LATER\nSORRY FOR THE INCONVENIENCES",  // 48
    "The Tournament has finished.\nThe Prizes are being delivered\nA new Tournament will start in a few seconds...",  // 49
    "END",  // 50
    "TOURNAMENT",  // 51
    "PLAYERS:",  // 52
    "#1 WINS",  // 53
    "UP TO",  // 54
    "PRIZES!",  // 55
    "Get at least 5 points to participate in the Tournament",  // 56
    "YOU",  // 57
    "POINTS:",  // 58
    "Zelvano - Support",  // 59
    "",  // 60
    "LOCKED MACHINE!",  // 61
    "You need more experience points\nBuy a XP x2 boost",  // 62
    "Send and receive gifts from your friends in Facebook",  // 63
    "OPEN GIFT",  // 64
    "SEND GIFTS TO YOUR FRIENDS",  // 65
    "SEND MORE GIFTS TOMORROW",  // 66
    "NO GIFTS",  // 67
    "SHARE IT!",  // 68
    "NOTHING WILL BE PUBLISHED WITHOUT YOUR PERMISSION",  // 69
    "CHOOSE ONE CHEST",  // 70
};
// clang-format on

}  // namespace

// Built on the first call by the lambda. The language runs a local static's initialiser once, even
// when several threads arrive together, so later calls only hand back the same reference.
const std::array<std::string, kTextTableSize>& IDIOMA() {
    static const std::array<std::string, kTextTableSize> table = [] {
        std::array<std::string, kTextTableSize> t{};
        // The bound is the 71 filled texts, not the 100 slots, so slots 71..99 keep the empty
        // strings that t{} gave them. kFilledTexts must not grow past kTextTableSize, or this
        // would write beyond t.
        for (std::size_t i = 0; i < kEnglish.size(); ++i) t[i] = std::string(kEnglish[i]);
        return t;
    }();
    return table;
}

// Returns a reference in every case, so an index outside the table needs a string that outlives
// the call, hence the static. The test comes before the cast because a negative int would turn
// into a huge size_t: -1 and 100 give `none`, 99 gives an empty slot.
const std::string& texto(int index) {
    static const std::string none;
    if (index < 0 || index >= kTextTableSize) return none;
    return IDIOMA()[static_cast<std::size_t>(index)];
}

}  // namespace zel
