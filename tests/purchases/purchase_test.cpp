// Purchases against the sandbox app store: what each kind of buy reports and grants, and the grant
// happening exactly once, for the product paid for, whether the confirmation comes at once, twice, after
// a pending payment and a restart, after another product's cancelled purchase, or after the game was
// killed between the payment and its completion.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/culture.h"
#include "engine/world.h"
#include "platform/appstore/sandbox_app_store.h"
#include "platform/headless/headless_platform.h"
#include "purchases/iapp_create.h"
#include "purchases/purchase_reporter.h"
#include "purchases/rules/products.h"
#include "session/game_session.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace zel {
namespace {

struct Report {
    std::string what;  // "INTENT" or "COMPRADO"
    int tier, tipo;
    std::int64_t valor;
    std::string transaction;
    friend bool operator==(const Report&, const Report&) = default;
};

struct RecordingReporter : PurchaseReporter {
    void INTENT(std::int32_t tier, std::int32_t tipo, std::int64_t valor) override {
        reports.push_back({"INTENT", tier, tipo, valor, ""});
    }
    void COMPRADO(std::int32_t tier, std::int32_t tipo, std::int64_t valor, const std::string& transaction,
                  const std::string& /*product*/) override {
        reports.push_back({"COMPRADO", tier, tipo, valor, transaction});
    }
    std::vector<Report> reports;
};

const DateTime kNow = DateTime::from_civil({2026, 12, 25, 12, 0, 0});

// One run of the game: a profile (on disk when given) and the sandbox store with its ledger file.
struct GameRun {
    explicit GameRun(const std::string& profile = {}, const std::string& ledger = {})
        : store(ledger), session(options(profile)), platform(session.world()) {
        World& w = session.world();
        w.set_service<AppStore>(&store);
        w.register_scene("slot_all", [this](World& world) {
            iap = &world.create("IAP").add<IAPP_CREATE>();
            iap->reporter = &reporter;
        });
        w.load_scene("slot_all");
        platform.run_frames(1);
    }
    static SessionOptions options(const std::string& profile) {
        SessionOptions o;
        if (!profile.empty()) o.store = profile;
        o.clock_start = kNow;
        return o;
    }
    std::int64_t balance() const { return read_balance(session.store()); }
    void frames(int n) { platform.run_frames(n); }

    SandboxAppStore store;  // first: it outlives the world, whose purchase controller lets go of it last
    GameSession session;
    HeadlessPlatform platform;
    RecordingReporter reporter;
    IAPP_CREATE* iap = nullptr;
};

struct Files {
    Files() {
        const std::string base =
            ::testing::TempDir() + std::to_string(getpid()) + "_purchase_" + std::to_string(counter++);
        profile = base + ".db";
        ledger = base + ".appstore.json";
    }
    ~Files() {
        std::error_code ec;
        for (const std::string& f : {profile, ledger, profile + "-wal", profile + "-shm",
                                     profile + "-changes", profile + "-changes2"})
            std::filesystem::remove(f, ec);
    }
    static inline int counter = 0;
    std::string profile, ledger;
};

TEST(Purchase, EachKindOfBuyReportsAndGrantsWhatItSells) {
    struct Case {
        const char* name;
        void (*buy)(IAPP_CREATE&);
        Report intent;
        int compra_tipo;
        std::int64_t compra_valor;
        std::int64_t coins;
        std::string owed_spins;
    };
    const Case cases[] = {
        {"pack",
         [](IAPP_CREATE& i) { i.BuyConsumable(500, 40000); },
         {"INTENT", 500, 0, 40000, ""},
         1,
         40000,
         40000,
         ""},
        {"sale",
         [](IAPP_CREATE& i) { i.BuyConsumable2(500, 80000); },
         {"INTENT", 500, 0, 80000, ""},
         0,
         80000,
         80000,
         ""},
        {"boost",
         [](IAPP_CREATE& i) { i.BuyConsumableXP(100, 16000); },
         {"INTENT", 100, 0, 16000, ""},
         2,
         24,
         0,
         ""},
        // Level 3: 10 x (3 x 2 + 10) x 250.
        {"spin",
         [](IAPP_CREATE& i) { i.BuyConsumableSPIN(100, 4000, 10); },
         {"INTENT", 100, 0, 40000, ""},
         10,
         4000,
         4000,
         "10"},
    };
    for (const Case& c : cases) {
        GameRun run;
        run.session.store().set(keys::V003, 3);
        const std::int64_t before = run.balance();
        c.buy(*run.iap);
        ASSERT_EQ(run.reporter.reports.size(), 1u) << c.name;
        EXPECT_EQ(run.reporter.reports[0], c.intent) << c.name;
        const std::string answer = run.store.confirm();
        ASSERT_EQ(run.reporter.reports.size(), 2u) << c.name << ": " << answer;
        const Report& r = run.reporter.reports[1];
        EXPECT_EQ(r.what, "COMPRADO") << c.name;
        EXPECT_EQ(r.tipo, c.compra_tipo) << c.name;
        EXPECT_EQ(r.valor, c.compra_valor) << c.name;
        EXPECT_EQ(r.transaction, "SBX.1") << c.name;
        EXPECT_EQ(run.balance() - before, c.coins) << c.name;
        EXPECT_EQ(run.session.store().get(keys::RULETA_PENDIENTE), c.owed_spins) << c.name;
    }
}

TEST(Purchase, TheBoostRunsADayFromItsEndOrFromNow) {
    const Culture& culture = Culture::en_us();
    struct Case {
        std::optional<DateTime> running_until;
        DateTime expected;
    };
    const DateTime tomorrow_noon = kNow.plus_seconds(86400);
    const Case cases[] = {{std::nullopt, kNow.plus_seconds(86400)},
                          {tomorrow_noon, tomorrow_noon.plus_seconds(86400)},
                          {kNow.plus_seconds(-3600), kNow.plus_seconds(86400)}};  // ended: from now
    for (const Case& c : cases) {
        GameRun run;
        if (c.running_until) run.session.store().set(keys::V0013, culture.format_date_time(*c.running_until));
        run.iap->BuyConsumableXP(100, 0);
        run.store.confirm();
        EXPECT_EQ(culture.parse_date_time(run.session.store().get(keys::V0013)), c.expected);
    }
}

TEST(Purchase, TheStoreHearsOfTheGrantOnlyAfterItsFrameCommitted) {
    GameRun run;
    run.iap->BuyConsumable(200, 14000);
    run.store.confirm();
    EXPECT_EQ(run.store.unconsumed().size(), 1u);
    EXPECT_EQ(run.iap->completions_waiting(), 1u);
    run.frames(1);
    run.frames(1);
    EXPECT_TRUE(run.store.unconsumed().empty());
    EXPECT_EQ(run.store.completed_count(), 1);
}

TEST(Purchase, AConfirmationDeliveredTwiceGrantsOnce) {
    GameRun run;
    run.iap->BuyConsumable(500, 40000);
    run.store.confirm();
    run.store.redeliver();  // before the completion went out
    run.frames(3);
    run.store.redeliver();  // nothing left to deliver
    EXPECT_EQ(run.balance(), 40000);
    EXPECT_EQ(std::count_if(run.reporter.reports.begin(), run.reporter.reports.end(),
                            [](const Report& r) { return r.what == "COMPRADO"; }),
              1);
    EXPECT_EQ(run.store.completed_count(), 1);
}

TEST(Purchase, AWindowsStorePaysAPurchaseByItselfAfterItsWaitAndOnlyOnce) {
    GameRun run;
    run.store.confirm_by_itself(3);
    run.iap->BuyConsumable(500, 40000);
    run.store.tick();
    run.store.tick();
    EXPECT_EQ(run.store.in_flight(), "pack500 in-flight");
    run.store.tick();
    run.frames(3);
    EXPECT_EQ(run.balance(), 40000);
    for (int i = 0; i < 5; ++i) run.store.tick();
    run.frames(3);
    EXPECT_EQ(run.balance(), 40000);
    EXPECT_EQ(run.store.completed_count(), 1);
    // A payment left pending is the bank's to answer, not the wait's.
    run.iap->BuyConsumable(500, 40000);
    run.store.hold();
    for (int i = 0; i < 5; ++i) run.store.tick();
    EXPECT_EQ(run.store.in_flight(), "pack500 pending");
}

TEST(Purchase, ACancelledPurchaseOfAnotherProductLeavesItsOrderBehindNothing) {
    GameRun run;
    // A cheap pack paid slowly, then an expensive one started and cancelled: the cheap one's
    // confirmation must grant the cheap pack.
    run.iap->BuyConsumable(100, 10000);
    run.store.hold();
    run.store.confirm();  // the pending payment goes through
    run.iap->BuyConsumableSPIN(200, 500000, 25);
    run.store.cancel();
    EXPECT_EQ(run.balance(), 10000);
    EXPECT_EQ(run.session.store().get(keys::RULETA_PENDIENTE), "");
    EXPECT_EQ(run.session.store().get(keys::IAP_ORDERS), "") << "no order is left to grant later";
}

TEST(Purchase, APendingPaymentConfirmedAfterARestartGrantsWhatWasOrdered) {
    Files f;
    {
        GameRun first(f.profile, f.ledger);
        first.session.store().set(keys::V003, 7);
        first.iap->BuyConsumable2(1000, 240000);
        first.store.hold();
        first.frames(2);
    }  // the game is closed with the payment pending
    GameRun second(f.profile, f.ledger);
    EXPECT_EQ(second.store.in_flight(), "pack1000 pending");
    second.store.confirm();
    second.frames(3);
    EXPECT_EQ(second.balance(), 240000);
    ASSERT_FALSE(second.reporter.reports.empty());
    EXPECT_EQ(second.reporter.reports.back(), (Report{"COMPRADO", 1000, 0, 240000, "SBX.1"}));
    EXPECT_TRUE(second.store.unconsumed().empty());
}

TEST(Purchase, KilledBetweenGrantAndCompletionTheNextRunCompletesWithoutGrantingAgain) {
    Files f;
    {
        GameRun first(f.profile, f.ledger);
        first.iap->BuyConsumable(500, 40000);
        first.store.confirm();
        first.frames(1);  // the grant is on disk, the store not told yet
        ASSERT_EQ(first.store.unconsumed().size(), 1u);
    }
    GameRun second(f.profile, f.ledger);  // the store delivers the payment again at start
    second.frames(3);
    EXPECT_EQ(second.balance(), 40000);
    EXPECT_TRUE(std::none_of(second.reporter.reports.begin(), second.reporter.reports.end(),
                             [](const Report& r) { return r.what == "COMPRADO"; }));
    EXPECT_TRUE(second.store.unconsumed().empty());
}

TEST(Purchase, KilledBeforeTheConfirmationArrivedTheNextRunGrantsIt) {
    Files f;
    {
        GameRun first(f.profile, f.ledger);
        first.iap->BuyConsumable(2000, 300000);
        first.frames(1);
        first.store.stop_listening(*first.iap);  // the game is gone when the bank answers
        first.store.confirm();
    }
    GameRun second(f.profile, f.ledger);
    second.frames(3);
    EXPECT_EQ(second.balance(), 300000);
    EXPECT_TRUE(second.store.unconsumed().empty());
}

TEST(Purchase, APaymentWithNoOrderGrantsTheRegularPackOfItsPrice) {
    Files f;
    {
        GameRun first(f.profile, f.ledger);
        first.iap->BuyConsumable(1000, 999);
        first.store.stop_listening(*first.iap);
        first.store.confirm();
    }
    std::filesystem::remove(f.profile);   // the profile is lost; the store still holds the payment
    GameRun second(f.profile, f.ledger);  // delivered again at start, to a new player (level 0)
    second.store.redeliver();
    second.frames(3);
    // 1000 buys pack 3 at full price or pack 4 discounted: the larger, 50000 x (0 + 5).
    EXPECT_EQ(second.balance(), 250000);
    EXPECT_TRUE(second.store.unconsumed().empty());
}

TEST(Purchase, BrokenRecordsAndStrangeConfirmationsChangeNothingThatTheyShouldNot) {
    GameRun run;
    run.session.store().set(keys::IAP_ORDERS, std::string("{not json"));
    run.session.store().set(keys::IAP_GRANTED, std::string("[1,2"));
    run.iap->on_purchase_confirmed({"pack999", "X.1", ""});  // not a product
    run.iap->on_purchase_confirmed({"pack300", "X.2", ""});  // a price nothing is sold at
    EXPECT_EQ(run.balance(), 0);
    run.iap->BuyConsumable(500, 40000);  // the broken orders are replaced
    run.store.confirm();
    EXPECT_EQ(run.balance(), 40000);
}

TEST(Purchase, AReloadedSceneKeepsTheFirstController) {
    GameRun run;
    IAPP_CREATE* first = run.iap;
    run.session.world().load_scene("slot_all");
    run.frames(2);
    int controllers = 0;
    for (GameObject* o : run.session.world().objects()) controllers += o->get<IAPP_CREATE>() ? 1 : 0;
    EXPECT_EQ(controllers, 1);
    EXPECT_TRUE(first->initialised());
}

TEST(Products, IdsAndTiers) {
    EXPECT_EQ(purchases::product_id(500), "pack500");
    EXPECT_EQ(purchases::tier_of("pack10000"), 10000);
    for (const char* bad : {"pack", "pack0500", "pack501", "pack500x", "PACK500", "", "pack-100"}) {
        EXPECT_FALSE(purchases::tier_of(bad)) << bad;
    }
    EXPECT_EQ(purchases::price_text(2500), "24.99");
    EXPECT_EQ(purchases::boosted_spin_report(25, 2000000), 25LL * 4000010 * 250) << "no 32-bit overflow";
}

}  // namespace
}  // namespace zel
