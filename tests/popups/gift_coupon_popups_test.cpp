// The gift box, the coupon entry and result, the tournament message and rate-us on the slot screen,
// headless: what each pays, that it pays once (across a restart too), and what the player sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

#include "bonus/creador_coins.h"
#include "engine/collider.h"
#include "engine/draw_list.h"
#include "engine/styled_text.h"
#include "engine/url_opener.h"
#include "platform/headless/headless_platform.h"
#include "popups/coupon_field.h"
#include "popups/gift_box.h"
#include "popups/load_cartel.h"
#include "popups/rules/gift_coupon_rules.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "state/balance.h"
#include "state/keys.h"
#include "support/screen_press.h"

namespace zel {
namespace {

// Plays the slot screen on a simulated platform and judges each popup by the stored keys, the
// visible text and what can be pressed. A Screen builds session, store, world and platform, seeds
// a profile with 1,000 coins and loads the scene; a test then opens a popup, presses controls by
// object name and lets simulated time run. The waits matter: slides, the gift animation and the
// queue of popups need them before the next press can land. Pay-once checks press again or call
// the method directly and then read the balance. One test logs store transactions instead of
// keeping them, and one shares a database file between successive Screens.
const DateTime kNow = DateTime::from_civil({2026, 12, 25, 10, 0, 0});

// Every change the store hands over, grouped by the transaction it came in.
struct Commits {
    // Starts with one empty group, so a write that comes before the first begin() still has a
    // back() to go into.
    std::vector<std::set<std::string>> batches{{}};
};
// Records key names only. load() hands back nothing, so a store on this backend starts as a new
// profile, and each call reports success so that the store sees no failed write.
class CommitLog final : public PrefBackend {
public:
    explicit CommitLog(Commits& c) : c_(c) {}
    std::vector<PrefEntry> load() override { return {}; }
    bool write(std::string_view key, const PrefValue&) override { return note(key); }
    bool erase(std::string_view key) override { return note(key); }
    // A group lasts until the next begin(), because the end of a transaction is not noted here.
    bool begin() override {
        c_.batches.emplace_back();
        return true;
    }

private:
    bool note(std::string_view key) {
        // The key is copied because the view may not outlive the call. Being a set, the group
        // keeps one entry however often a key is written.
        c_.batches.back().insert(std::string(key));
        return true;
    }
    // Not owned: the test must declare its Commits before the Screen so that it outlives the
    // store's backend.
    Commits& c_;
};

// The seed and the start time are fixed so that draws and dates repeat from run to run.
SessionOptions options(const std::filesystem::path& store = {}) {
    SessionOptions o;
    o.seed = 11;
    o.store = store;
    o.clock_start = kNow;
    return o;
}

class Screen {
public:
    explicit Screen(const std::filesystem::path& store_path = {}, std::int32_t level = 10)
        : session(options(store_path)), store(session.store()), world(session.world()), platform(world) {
        // Runs in the body, not the initialiser list, because it plays frames and so needs the
        // platform to be complete.
        setup(level);
    }
    Screen(Commits& commits, std::int32_t level)
        : session(options(), PrefStore(std::make_unique<CommitLog>(commits))),
          store(session.store()),
          world(session.world()),
          platform(world) {
        setup(level);
    }
    // Looked up on each call, so no reference is kept across a scene load. The slot scene must be
    // up, or there is nothing to dereference.
    LOAD_CARTEL& m() { return *world.find("LOAD_CARTEL")->get<LOAD_CARTEL>(); }
    void run(double s) { platform.run_seconds(s); }
    void open(int id) {
        m().go_CARTELES(1, id);
        // Lets the slide in finish, so that press() finds the controls at rest.
        run(0.4);
    }
    // Presses where the control is now; false when it is not there to press.
    bool press(const std::string& name) {
        Collider2D* target = nullptr;
        for (GameObject* c : world.objects()) {
            auto* col = c->get<Collider2D>();
            // Names may repeat in the scene; the last active object with an enabled collider is
            // taken.
            if (c->name() == name && c->active_in_hierarchy() && col && col->enabled) target = col;
        }
        if (!target) return false;
        const std::optional<Vec2> at = testing::screen_point(world, *target);
        // The ray must hit this very collider. A control that is off the screen or covered by
        // another one counts as not pressable, as it would for a player.
        if (!at || world.raycast_screen(*at) != target) return false;
        testing::press_at(platform, *at);
        return true;
    }
    // What a reader sees of a text box: its runs' characters, line breaks as '\n'.
    std::string shown(const char* box) {
        // find_any also reaches boxes on inactive objects. A missing box gives a marker text, so a
        // failed comparison names it.
        GameObject* o = world.find_any(box);
        if (!o || !o->get<TextBox>()) return "<no " + std::string(box) + ">";
        std::string out;
        // Tags vanish but their characters stay: a coin tag around A followed by 500 reads as
        // "A500".
        for (const StyledRun& r : parse_styled_text(o->get<TextBox>()->text))
            out += r.line_break ? "\n" : r.text;
        return out;
    }
    std::int64_t balance() const { return read_balance(store); }

    // Declaration order matters: store and world refer into the session and the platform is built
    // on the world, so the session must be created first and destroyed last.
    GameSession session;
    PrefStore& store;
    World& world;
    HeadlessPlatform platform;

private:
    void setup(std::int32_t level) {
        // This key is written on a first run below, so its presence marks a profile that must not
        // be seeded again; reseeding would reset the balance a restart test wants to check.
        if (store.has(keys::V0017)) {
            world.load_scene(kSlotScene);  // a profile from an earlier run: as it was left
        } else {
            store.set(keys::V0017, 1);
            store.set(keys::V003, level);
            store.set(keys::V0011, 2);  // no start that invites to Facebook or to rate
            // Without this flag the start opens the privacy notice, which would hold the popup
            // slot.
            store.set(keys::AVISO, true);
            write_balance(store, 1000);
            world.load_scene(kSlotScene);
        }
        // Time for the start to settle, and for a coupon still owed to come up.
        run(1.5);
    }
};

TEST(GiftBox, OpeningAGiftPaysItsTierAtOnceAndShowsItOverThreeSeconds) {
    Screen p;
    p.store.set(keys::GIFT_TOTAL, 2);
    p.store.set(*keys::gift_sender(0), "100001");
    p.store.set(*keys::gift_sender(1), "100002");
    p.open(LOAD_CARTEL::kGifts);
    EXPECT_EQ(p.shown("TEXTOS_17_NUMERO"), "2");
    EXPECT_EQ(p.shown("TEXTOS_17_OPEN"), "OPEN GIFT");
    // A reference to the live list, so the size is saved now to tell the new shower from earlier
    // ones.
    const auto& showers = p.world.find("TIRARCOINS")->get<CREADOR_COINS>()->showers();
    const std::size_t showers_before = showers.size();

    ASSERT_TRUE(p.press("OPEN_GIFT"));
    // The tier is drawn at random, so the payment is read from the balance and the later checks
    // are derived from it.
    const std::int64_t paid = p.balance() - 1000;
    const std::set<std::int64_t> values{750, 1250, 1750, 2250, 2750};  // tiers 1 to 5 at level 10
    EXPECT_TRUE(values.contains(paid)) << paid;
    EXPECT_EQ(p.store.get(keys::GIFT_OPEN), 1);
    EXPECT_FALSE(p.store.has(*keys::gift_sender(0))) << "an opened gift's sender goes";
    EXPECT_EQ(p.shown("TEXTOS_17_NUMERO"), "1");
    EXPECT_EQ(p.shown("TEXTOS_17_VALOR"), std::to_string(paid / 1000) + "," + std::to_string(paid % 1000));
    ASSERT_EQ(showers.size(), showers_before + 1);
    // Turns the payment back into its tier: 1,750 gives (1,750 - 250) / 500 = 3, hence 75 coins.
    EXPECT_EQ(showers.back().count, 25 * (paid - 250) / 500) << "25 coins per tier";
    EXPECT_EQ(p.m().ANIME_GIFT->state(), 1);

    // A second tap while it opens does nothing, however often.
    ASSERT_TRUE(p.press("OPEN_GIFT"));
    // Called directly as well, so the guard in the method is tested and not just the button.
    p.m().GIFT();
    EXPECT_EQ(p.balance(), 1000 + paid);
    EXPECT_EQ(p.store.get(keys::GIFT_OPEN), 1);
    // Halfway through the opening: the animation has moved on, but abriendo still blocks another
    // gift. The second wait brings the total to 3.2 seconds, past its end.
    p.run(1.6);
    EXPECT_EQ(p.m().ANIME_GIFT->state(), 2);
    EXPECT_TRUE(p.m().abriendo);
    p.run(1.6);
    EXPECT_FALSE(p.m().abriendo);
    EXPECT_EQ(p.m().ANIME_GIFT->state(), 0) << "refilled for the next gift";
    EXPECT_EQ(p.shown("TEXTOS_17_VALOR"), "");
    ASSERT_TRUE(p.press("OPEN_GIFT"));
    EXPECT_EQ(p.store.get(keys::GIFT_OPEN), 2);
}

TEST(GiftBox, WithNoGiftWaitingNothingOpensAndNothingIsPaid) {
    struct Case {
        std::int32_t total, open;
    };
    // In turn: no gift ever came, all were opened, more opened than received, and a negative
    // opened count.
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{3, 5}, Case{3, -1}}) {
        SCOPED_TRACE(std::to_string(c.total) + "/" + std::to_string(c.open));
        Screen p;
        p.store.set(keys::GIFT_TOTAL, c.total);
        p.store.set(keys::GIFT_OPEN, c.open);
        p.open(LOAD_CARTEL::kGifts);
        if (c.open >= 0) {
            EXPECT_EQ(p.shown("TEXTOS_17_OPEN"), "NO GIFTS");
        }
        EXPECT_FALSE(p.press("OPEN_GIFT")) << "the button is not there to press";
        // Skips the missing button, to show that GIFT() itself refuses and leaves even a broken
        // count as it was.
        p.m().GIFT();
        p.run(0.1);
        EXPECT_EQ(p.balance(), 1000);
        EXPECT_EQ(p.store.get(keys::GIFT_OPEN), c.open);
        EXPECT_FALSE(p.m().abriendo);
    }
}

TEST(GiftBox, TheGiftIsUsedUpAndPaidInOneCommit) {
    Commits commits;
    Screen p(commits, 10);
    p.store.set(keys::GIFT_TOTAL, 1);
    p.store.set(*keys::gift_sender(0), "100001");
    p.open(LOAD_CARTEL::kGifts);
    ASSERT_TRUE(p.press("OPEN_GIFT"));
    // Looks through all groups, since the seeding wrote the balance in groups of its own. Exactly
    // one may touch the opened count, and it must also carry the credit and the sender's removal.
    int with_gift = 0;
    for (const auto& batch : commits.batches) {
        if (!batch.contains("GIFT_OPEN")) continue;
        ++with_gift;
        EXPECT_TRUE(batch.contains("V1000")) << "credited in the same transaction";
        EXPECT_TRUE(batch.contains("GIFT_ID_0"));
    }
    EXPECT_EQ(with_gift, 1);
    // Outside a frame (a driver command) it is one commit as well.
    p.store.set(keys::GIFT_TOTAL, 2);
    // The first opening has to end, or GIFT() would be ignored as a second tap.
    p.run(3.1);
    const std::size_t before = commits.batches.size();
    p.m().GIFT();
    // No frame runs after the call, so a new group here shows that GIFT() committed by itself.
    ASSERT_GT(commits.batches.size(), before);
    EXPECT_TRUE(commits.batches.back().contains("GIFT_OPEN") && commits.batches.back().contains("V1000"));
}

TEST(GiftBox, TheSendersPictureComesFromThePictureSourceAndAMissingOneClearsIt) {
    Screen p;
    p.store.set(keys::GIFT_TOTAL, 3);
    p.store.set(*keys::gift_sender(0), "100001");
    p.store.set(*keys::gift_sender(1), "12/../../x");  // not a Facebook id: never fetched
    p.open(LOAD_CARTEL::kGifts);
    const SpriteRef blank = p.m().cara_gift_default;
    // Opening the popup asks for the current gift's sender only; the ids behind it are not
    // requested yet.
    EXPECT_EQ(p.session.pictures().waiting(), std::vector<std::string>{"100001"});
    ASSERT_EQ(p.session.pictures().answer("100001", true), 1u);
    EXPECT_EQ(p.m().cara_gift->sprite, SandboxPictures::picture_of("100001"));

    ASSERT_TRUE(p.press("OPEN_GIFT"));
    p.run(3.1);
    EXPECT_EQ(p.m().cara_gift->sprite, blank) << "gift 1's sender has no picture to show";
    ASSERT_TRUE(p.press("OPEN_GIFT"));
    p.run(3.1);
    EXPECT_EQ(p.m().cara_gift->sprite, blank) << "gift 2 has no sender kept";
    // Neither the malformed id nor the missing sender left a request behind.
    EXPECT_TRUE(p.session.pictures().waiting().empty());
}

TEST(CouponEntry, TheFieldTakesTypedCodesAndValidateSendsOnlyACode) {
    Screen p;
    std::vector<std::string> sent;
    // Replaces the server call, so the test sees exactly which codes would go out.
    p.m().services.validate_coupon = [&sent](const std::string& code) { sent.push_back(code); };
    p.open(19);
    EXPECT_TRUE(p.m().MOSTRAR_CUPON);
    EXPECT_EQ(p.shown("TEXTOS_19_CODIGO"), "ENTER CODE HERE");
    p.platform.type_text("ignored");  // nothing has the focus yet
    p.run(0.1);
    EXPECT_EQ(p.m().txb_cupon, "");

    ASSERT_TRUE(p.press("VALIDATE"));
    EXPECT_TRUE(sent.empty()) << "an empty code is not sent";
    // The popup stays up after the refused press, so the player can still type.
    EXPECT_EQ(p.m().cargado, 19);

    ASSERT_TRUE(p.press("txb_cupon"));
    EXPECT_TRUE(p.world.input().text_input_requested());
    // Letters are raised to FREE-5OO, the "!" is dropped, the two backspaces remove both letters O
    // and the final 0 makes FREE-50.
    p.platform.type_text("free-5oo!\b\b0");
    p.run(0.1);
    EXPECT_EQ(p.m().txb_cupon, "FREE-50");
    ASSERT_TRUE(p.press("VALIDATE"));
    EXPECT_EQ(sent, std::vector<std::string>{"FREE-50"});
    EXPECT_FALSE(p.m().MOSTRAR_CUPON) << "closing a popup takes the field away";
    p.run(0.5);
    EXPECT_FALSE(p.world.input().text_input_requested());
}

TEST(CouponEntry, TheCouponButtonOpensTheEntryOnceTheServerShowsIt) {
    Screen p;
    EXPECT_FALSE(p.press("COUPON"));
    // Stands in for the server switching the button on; until then it is inactive and cannot be
    // pressed.
    p.world.find_any("COUPON")->set_active(true);
    ASSERT_TRUE(p.press("COUPON"));
    p.run(0.4);
    EXPECT_EQ(p.m().cargado, 19);
    ASSERT_TRUE(p.press("EXIT_CUPON"));
    EXPECT_FALSE(p.m().MOSTRAR_CUPON);
}

TEST(CouponResult, EachResultPaysWhatItShowsOnce) {
    struct Case {
        int kind, amount;
        const char* shows;
        std::int64_t coins;
        std::int32_t tickets;
        int boost_minutes;  // how far from now "V0013" ends afterwards (0: no boost)
    };
    const Case cases[] = {
        {0, 0, "WRONG CODE", 0, 0, 0},
        {1, 0, "EXPIRED COUPON", 0, 0, 0},
        {2, 500, "CODE OK!\nYOUR REWARD:\nA500", 500, 0, 0},
        {3, 2, "CODE OK!\nYOUR REWARD:\nC+2", 0, 2, 0},
        {4, 60, "CODE OK!\nYOUR REWARD:\nD60", 0, 0, 60},  // no boost ran: an hour from now
        {5, 0, "ALREADY USED CODE", 0, 0, 0},
        {2, -40, "CODE OK!\nYOUR REWARD:\nA0", 0, 0, 0},  // a negative amount pays nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Screen p;
        // The path of a server grant: it records what is owed and shows popup 18, and the collect
        // press pays it.
        p.m().recibir_cupon(c.kind, c.amount);
        p.run(0.4);
        ASSERT_EQ(p.m().cargado, 18);
        EXPECT_EQ(p.shown("TEXTOS_18_TITULO"), c.shows);
        // Taken before the collect, since the boost is counted from that moment; the check below
        // allows one second of drift.
        const DateTime now = p.session.wall_clock()->now();
        ASSERT_TRUE(p.press("COLLECT_REINAPP"));
        // Not asserted: the popup is already leaving, so the control may or may not still be
        // there. Only the balance matters.
        p.press("COLLECT_REINAPP");
        p.run(0.4);
        p.m().go_CARTELES_3(1, c.kind, c.amount);  // the same result again without the server's grant
        p.run(0.4);
        p.press("COLLECT_REINAPP");
        EXPECT_EQ(p.balance(), 1000 + c.coins);
        EXPECT_EQ(p.store.get(keys::V004), c.tickets);
        if (c.boost_minutes == 0) {
            EXPECT_FALSE(p.store.has(keys::V0013));
        } else {
            const auto end = p.session.culture().parse_date_time(p.store.get(keys::V0013));
            ASSERT_TRUE(end);
            // Both sides are in seconds: 60 minutes must end 3,600 seconds from now.
            EXPECT_NEAR(static_cast<double>(end->seconds() - now.seconds()), c.boost_minutes * 60, 1);
        }
        EXPECT_FALSE(p.store.has(keys::CUPON_PENDIENTE));
    }
}

TEST(CouponResult, AnUnknownResultChangesNothingAndHugeAmountsStayInRange) {
    Screen p;
    p.m().recibir_cupon(7, 500);
    p.m().recibir_cupon(-1, 500);
    p.run(1.5);
    // -1 means that no popup holds the slot.
    EXPECT_EQ(p.m().cargado, -1);
    EXPECT_FALSE(p.store.has(keys::CUPON_PENDIENTE));

    // Ten coins below the limit, so adding the amount would overflow without a clamp; the tickets
    // below get the same treatment with one to spare.
    write_balance(p.store, INT64_MAX - 10);
    p.store.set(keys::V004, INT32_MAX - 1);
    for (int kind : {2, 3}) {
        p.m().recibir_cupon(kind, INT32_MAX);
        p.run(1.5);
        ASSERT_TRUE(p.press("COLLECT_REINAPP"));
        p.run(0.5);
    }
    EXPECT_EQ(p.balance(), INT64_MAX) << "the balance saturates";
    EXPECT_EQ(p.store.get(keys::V004), INT32_MAX);
    p.m().recibir_cupon(4, INT32_MAX);
    p.run(1.5);
    ASSERT_TRUE(p.press("COLLECT_REINAPP"));
    const auto end = p.session.culture().parse_date_time(p.store.get(keys::V0013));
    ASSERT_TRUE(end);
    EXPECT_NEAR(static_cast<double>(end->seconds() - p.session.wall_clock()->now().seconds()),
                kMaxCouponBoostMinutes * 60.0, 2)
        << "a year at most";
}

TEST(CouponResult, AGrantedRewardLeftUncollectedIsPaidOnceAtTheNextStart) {
    // The process id keeps test runs side by side apart. Any leftover file is removed first, or
    // the first Screen would take it for an earlier profile.
    const auto path =
        std::filesystem::temp_directory_path() / ("zelvano-coupon-" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(path);
    {
        // The inner scope ends this session before the next one opens the same file.
        Screen p(path);
        p.m().recibir_cupon(2, 500);
        p.m().recibir_cupon(3, 2);  // a second one while the first shows waits its turn
        p.run(0.4);
        ASSERT_EQ(p.m().cargado, 18);
        p.platform.back_key();  // closed without collecting, then the game goes
        p.run(0.5);
        // Kind and amount in the order they arrived; closing the first popup dropped neither.
        EXPECT_EQ(p.store.get(keys::CUPON_PENDIENTE), "2:500,3:2");
    }
    {
        Screen p(path);
        ASSERT_EQ(p.m().cargado, 18) << "the owed reward is shown again";
        EXPECT_EQ(p.shown("TEXTOS_18_TITULO"), "CODE OK!\nYOUR REWARD:\nA500");
        ASSERT_TRUE(p.press("COLLECT_REINAPP"));
        EXPECT_EQ(p.balance(), 1500);
        // The next popup comes only some time after the slot is free, so a shorter wait could find
        // it empty.
        p.run(1.5);
        ASSERT_EQ(p.m().cargado, 18) << "then the next one owed";
        ASSERT_TRUE(p.press("COLLECT_REINAPP"));
        EXPECT_EQ(p.store.get(keys::V004), 2);
        EXPECT_FALSE(p.store.has(keys::CUPON_PENDIENTE));
    }
    {
        // A third start shows nothing and pays nothing, so collecting also removed the debt from
        // the file.
        Screen p(path);
        EXPECT_EQ(p.m().cargado, -1);
        EXPECT_EQ(p.balance(), 1500);
        EXPECT_EQ(p.store.get(keys::V004), 2);
    }
    std::filesystem::remove(path);
}

TEST(TournamentMessage, ShowsTheServersTextLiterallyAndPaysThePrizeOnce) {
    Screen p;
    p.store.set(keys::V0031, 1500);
    p.store.set(keys::V0038, "Well done <coin>A</coin> <CARTEL_ROJO>unclosed");
    p.open(18);
    // The tags stay as plain characters, and the long line is broken at a space.
    EXPECT_EQ(p.shown("TEXTOS_18_TITULO"), "Well done <coin>A</coin>\n<CARTEL_ROJO>unclosed");
    EXPECT_EQ(p.shown("TEXTOS_18_COLLECT"), "A1,500\nCOLLECT");
    ASSERT_TRUE(p.press("COLLECT_REINAPP"));
    p.press("COLLECT_REINAPP");
    EXPECT_EQ(p.balance(), 2500);
    EXPECT_EQ(p.store.get(keys::V0031), 0);
    p.run(1.5);
    EXPECT_EQ(p.m().cargado, LOAD_CARTEL::kRateUs) << "not rated yet: asked after a prize";
    // The rating popup begins at its first page, not at one left from before.
    EXPECT_EQ(p.m().POSVALOR(), 0);
}

TEST(RateUs, ThePagesLeadToOneRewardAndTheSupportMail) {
    Screen p(std::filesystem::path{}, 4);
    // What the window's desktop opener is handed.
    struct Opener : UrlOpener {
        std::vector<std::string> opened;
        void open(const std::string& address) override { opened.push_back(address); }
    } desktop;
    // The world keeps a pointer to this local object, so the last line of the test takes it out
    // again before the object goes.
    p.world.set_service<UrlOpener>(&desktop);
    p.open(LOAD_CARTEL::kRateUs);
    EXPECT_EQ(p.shown("TEXTOS_16_TITULO"), "ENJOYING\nZELVANO?");
    ASSERT_TRUE(p.press("VALORA_SI"));
    EXPECT_EQ(p.shown("TEXTOS_16_IR"), "RATE US\nA2,000");
    ASSERT_TRUE(p.press("VALORA_IR"));
    EXPECT_EQ(p.balance(), 3000) << "L x 250 + 1000 at level 4";
    EXPECT_EQ(p.store.get(keys::V0015), 1);
    EXPECT_EQ(p.m().opened_addresses().back(), p.m().URL_MARKET);
    p.run(0.5);
    // Another way back to the rating page only opens the store.
    p.m().POSVALOR() = 2;
    p.open(LOAD_CARTEL::kRateUs);
    ASSERT_TRUE(p.press("VALORA_IR"));
    EXPECT_EQ(p.balance(), 3000);
    p.run(0.5);

    // These two values end up in the mail's subject. The plus sign and the space in the second
    // show that it is escaped: "ab%2Bc%20d".
    p.store.set(keys::V0018, 57);
    p.store.set(keys::ONESIGNAL, "ab+c d");
    p.m().POSVALOR() = 0;
    p.open(LOAD_CARTEL::kRateUs);
    ASSERT_TRUE(p.press("VALORA_NO"));
    EXPECT_EQ(p.shown("TEXTOS_16_TITULO"), "WOULD YOU LIKE TO SEND\nUS ANY SUGGESTION?");
    ASSERT_TRUE(p.press("VALORA_EMAIL"));
    EXPECT_EQ(
        p.m().opened_addresses().back(),
        "mailto:support@zelvano.example?subject=Zelvano%20-%20Support%20ID%3A57%20O.S%3Aab%2Bc%20d&body=");
    EXPECT_EQ(p.balance(), 3000);
    // Each address the popup noted also reached the desktop opener, in the same order and once.
    EXPECT_EQ(desktop.opened, p.m().opened_addresses());
    p.world.set_service<UrlOpener>(nullptr);
}

}  // namespace
}  // namespace zel
