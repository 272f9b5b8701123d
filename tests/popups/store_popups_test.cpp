// The store's popups in a headless game with the sandbox app store: what each buy control asks the
// store for, the texts and badges the offer gives, the sale the offer answer starts against the device
// clock, the promotion once per run, the boost popup's locked-machine texts, and a paid pack credited
// exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/collider.h"
#include "engine/draw_list.h"
#include "engine/render_components.h"
#include "platform/appstore/sandbox_app_store.h"
#include "platform/headless/headless_platform.h"
#include "popups/load_cartel.h"
#include "purchases/purchase_records.h"
#include "scenes/slot_scene.h"
#include "session/game_session.h"
#include "state/balance.h"
#include "state/keys.h"
#include "state/pref_store.h"
#include "support/screen_press.h"
#include "wheel/ruleta.h"

namespace zel {
namespace {

const DateTime kNow = DateTime::from_civil({2026, 12, 25, 12, 0, 0});

struct StoreGame {
    explicit StoreGame(int level = 10, int tipo = 1, int descuento = 0, const char* scene = kSlotScene)
        : session(options()), platform(session.world()) {
        PrefStore& s = session.store();
        s.set(keys::V003, level);
        s.set(keys::AVISO, true);
        s.set(keys::V0011, 5);  // no invitation or rate popup at this start
        s.set(keys::V0040, 100);
        s.set(keys::TIPO_OFERTA, tipo);
        s.set(keys::DESCUENTO_OFERTA, descuento);
        s.set(keys::V005, 2);
        s.set(keys::V0020, 1);
        s.set(keys::V0006, date(kNow.plus_seconds(600)));  // a sale running: none starts by itself
        write_balance(s, 1000);
        session.world().set_service<AppStore>(&app);
        session.world().load_scene(scene);
        platform.run_seconds(1.5);
    }
    static SessionOptions options() {
        SessionOptions o;
        o.seed = 11;
        o.clock_start = kNow;
        return o;
    }
    std::string date(DateTime t) const { return session.culture().format_date_time(t); }
    DateTime now() const { return session.wall_clock()->now(); }
    PrefStore& store() { return session.store(); }
    World& world() { return session.world(); }
    LOAD_CARTEL& m() { return *world().find("LOAD_CARTEL")->get<LOAD_CARTEL>(); }
    void run(double s) { platform.run_seconds(s); }
    void open(int id) {
        m().go_CARTELES(1, id);
        run(0.4);
    }
    // The offer answer as the game-server client passes it on, and the moment after it.
    void offer_answer() {
        m().ofertavigente();
        run(0.1);
    }
    bool press(const std::string& name) {
        GameObject* o = nullptr;
        for (GameObject* c : world().objects()) {
            if (c->name() == name && c->active_in_hierarchy() && c->get<Collider2D>()) o = c;
        }
        if (!o) return false;
        const std::optional<Vec2> at = testing::screen_point(world(), *o->get<Collider2D>());
        if (!at) return false;
        testing::press_at(platform, *at);
        return true;
    }
    std::string text(const std::string& box) {
        GameObject* o = world().find_any(box);
        return o && o->get<TextBox>() ? o->get<TextBox>()->text : "<no " + box + ">";
    }
    bool shown(const std::string& name) {
        GameObject* o = world().find_any(name);
        return o && o->active_in_hierarchy();
    }
    int opened(int id) const {
        const auto& r = const_cast<StoreGame*>(this)->m().requests();
        return static_cast<int>(
            std::count(r.begin(), r.end(), PopupRequest{PopupRequest::Kind::Cartel, 1, id}));
    }

    SandboxAppStore app;  // first: it outlives the world, whose purchase controller lets go of it last
    GameSession session;
    HeadlessPlatform platform;
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(StorePopups, EachBuyControlAsksTheStoreForItsProductWithWhatItGives) {
    StoreGame g(10, 3, 1);
    g.offer_answer();
    ASSERT_EQ(g.m().cargado, 14) << "the promotion of a x3 discounted offer";
    g.run(0.4);
    ASSERT_TRUE(g.press("SALIR_OFERT"));
    g.run(0.5);
    struct Case {
        int popup;
        const char* control;
        const char* product;
        purchases::Order order;
    };
    const Case cases[] = {
        {0, "INAPP_1", "pack100", {100, 90000, 0, 0, 0}},  // 2000 x 3 x 15, discounted
        {0, "INAPP_3", "pack500", {500, 900000, 0, 0, 0}},
        {0, "INAPP_6", "pack5000", {5000, 22500000, 0, 0, 0}},
        {1, "INAPP_OFERTA", "pack500", {500, 1800000, 0, 1, 0}},  // the sale: pack 3 at x6
        {2, "INAPP_XP", "pack100", {100, 0, 0, 0, 1}},
        {5, "INAPP_SPIN2", "pack200", {200, 22500, 25, 0, 0}},  // 10 x 1500 + 7500
        {5, "INAPP_SPIN1", "pack100", {100, 7500, 10, 0, 0}},   // 10 x 500 + 2500
    };
    for (const Case& c : cases) {
        g.open(c.popup);
        ASSERT_EQ(g.m().cargado, c.popup) << c.control;
        ASSERT_TRUE(g.press(c.control)) << c.control;
        EXPECT_EQ(g.app.in_flight(), std::string(c.product) + " in-flight") << c.control;
        const std::optional<purchases::Order> order = purchases::PurchaseRecords(g.store()).order(c.product);
        ASSERT_TRUE(order) << c.control;
        EXPECT_EQ(*order, c.order) << c.control;
        EXPECT_TRUE(g.m().closing()) << c.control << " closes its popup";
        g.app.cancel();
        g.run(0.5);
    }
}

TEST(StorePopups, TheStoreAndThePromotionShowTheOffer) {
    StoreGame plain(0);
    plain.open(0);
    EXPECT_TRUE(has(plain.text("TEXTOS_0_COINS_1"), "10,000"));
    EXPECT_TRUE(has(plain.text("TEXTOS_0_PRECIO_1"), "$1.99"));
    EXPECT_TRUE(has(plain.text("TEXTOS_0_COINS_6"), "2,500,000"));
    EXPECT_TRUE(has(plain.text("TEXTOS_0_PRECIO_6"), "$99.99"));
    EXPECT_TRUE(has(plain.text("TEXTOS_0_BEST"), "BEST VALUE"));
    EXPECT_FALSE(plain.shown("OFERTA_0_COIN"));
    EXPECT_FALSE(plain.shown("OFERTA_0_DINERO"));

    StoreGame promo(10, 3, 1);
    promo.offer_answer();
    EXPECT_TRUE(promo.shown("OFERTA_14_2")) << "the artwork of a multiplier with the discount";
    EXPECT_FALSE(promo.shown("OFERTA_14_0"));
    EXPECT_EQ(promo.m().OFERTA_14_2[1]->sprite.name, "badge_x3");
    EXPECT_TRUE(has(promo.text("TEXTOS_14_TEXTO"), "IN ALL COIN PURCHASES"));
    ASSERT_TRUE(promo.press("OFERT_BUYCOIN"));
    promo.run(2.0);
    ASSERT_EQ(promo.m().cargado, 0) << "buy coins goes on to the store";
    EXPECT_TRUE(has(promo.text("TEXTOS_0_COINS_3"), "900,000"));
    EXPECT_TRUE(has(promo.text("TEXTOS_0_PRECIO_3"), "$4.99"));
    EXPECT_TRUE(promo.shown("OFERTA_0_COIN"));
    EXPECT_EQ(promo.m().OFERTA_0_COIN->sprite.name, "badge_x3");
    EXPECT_TRUE(promo.shown("OFERTA_0_DINERO"));
}

TEST(StorePopups, TheStoredOfferIsRepairedAndThePromotionComesOncePerRun) {
    StoreGame g(10, 7, 1);
    g.store().set(keys::V005, 9);
    g.offer_answer();
    EXPECT_EQ(g.store().get(keys::TIPO_OFERTA), 1);
    EXPECT_EQ(g.store().get(keys::V005), 0);
    EXPECT_EQ(g.m().offer().multimonedas, 1);
    EXPECT_EQ(g.opened(14), 1) << "the discount alone is a promotion";
    g.offer_answer();
    EXPECT_EQ(g.opened(14), 1);
    g.world().load_scene(kSlotScene);
    g.run(1.0);
    g.offer_answer();
    EXPECT_EQ(g.opened(14), 0) << "not again after the scene came back";
    EXPECT_EQ(g.m().offer().ofert, 1) << "the offer is kept across the reload";
}

TEST(StorePopups, AnOfferAnswerStartsASaleOnlyTwentyMinutesAfterTheLastEnded) {
    StoreGame g;
    const DateTime now = g.now();
    g.store().set(keys::V0020, 0);
    g.store().set(keys::V0006, g.date(now.plus_seconds(-600)));
    g.offer_answer();
    g.run(1.0);  // the HUD's tick has seen the sale end
    EXPECT_EQ(g.store().get(keys::V0020), 0) << "ended 10 minutes ago";
    EXPECT_EQ(g.opened(1), 0);
    EXPECT_FALSE(g.press("STORE_OFERTA")) << "the sale tag is hidden with no sale";
    g.m().go_CARTELES(1, 1);  // nothing to stop a direct request; the tag is what the player has
    g.run(0.4);
    g.m().go_CARTELES(0, 1);
    g.run(0.5);

    g.store().set(keys::V0006, g.date(g.now().plus_seconds(-21 * 60)));
    g.offer_answer();
    EXPECT_EQ(g.store().get(keys::V0020), 1) << "ended 21 minutes ago";
    const std::optional<DateTime> end = g.session.culture().parse_date_time(g.store().get(keys::V0006));
    ASSERT_TRUE(end);
    EXPECT_NEAR(static_cast<double>(end->seconds_since(g.now())), 1200, 1.0);
    const int pack = g.store().get(keys::V005);
    EXPECT_TRUE(pack >= 1 && pack < 4) << "a paying player's sale: " << pack;
    EXPECT_EQ(g.m().cargado, 1) << "the sale popup opens";
    g.run(2.0);
    EXPECT_TRUE(has(g.text("TEXTOS_1_TIEMPO"), "19:5")) << g.text("TEXTOS_1_TIEMPO");
    EXPECT_TRUE(has(g.text("TEXTOS_1_TITULO"), "HURRY UP!"));
    EXPECT_TRUE(has(g.text("TEXTOS_1_X"), "x2"));
}

TEST(StorePopups, TheBoostPopupShowsTheLockedTextsOnceThenItsOwn) {
    StoreGame g;
    g.m().LEVEL_UP_BLOCK = true;
    g.open(2);
    EXPECT_TRUE(has(g.text("TEXTOS_2_TITULO"), "LOCKED MACHINE!"));
    EXPECT_TRUE(has(g.text("TEXTOS_2_SUB"), "You need more experience points"));
    ASSERT_TRUE(g.press("EXIT_X2"));
    g.run(0.5);
    ASSERT_TRUE(g.press("STORE_X2"));
    g.run(0.4);
    ASSERT_EQ(g.m().cargado, 2);
    EXPECT_TRUE(has(g.text("TEXTOS_2_TITULO"), "LEVEL UP FASTER!"));
}

TEST(StorePopups, APaidPackIsCreditedAndCountedExactlyOnce) {
    StoreGame g(0);
    ASSERT_TRUE(g.press("STORE"));
    g.run(0.4);
    ASSERT_EQ(g.m().cargado, 0);
    ASSERT_TRUE(g.press("INAPP_2"));
    g.press("INAPP_2");  // a second tap while the popup leaves buys nothing more
    ASSERT_EQ(g.app.in_flight(), "pack400 in-flight");
    const std::int64_t before = read_balance(g.store());
    const std::int32_t paid = g.store().get(keys::V0040);
    g.app.confirm();
    g.run(0.2);
    g.app.redeliver();
    g.run(0.2);
    EXPECT_EQ(read_balance(g.store()), before + 30000);  // 6000 x 1 x 5
    EXPECT_EQ(g.store().get(keys::V0040), paid + 400);
}

TEST(StorePopups, TheWheelsBuyAndSpinIsPaidAndSpinsTheWheelWithItsMultiplier) {
    StoreGame g(3, 1, 0, "ruleta");
    g.store().set(keys::V_FB, 1);
    g.open(5);
    ASSERT_EQ(g.m().cargado, 5);
    EXPECT_FALSE(g.shown("SHARE_SPIN")) << "the share row only while the share reward is there";
    ASSERT_TRUE(g.press("INAPP_SPIN1"));
    ASSERT_EQ(g.app.in_flight(), "pack100 in-flight");
    const std::int64_t before = read_balance(g.store());
    g.app.confirm();
    g.run(0.2);
    EXPECT_EQ(read_balance(g.store()), before + 4000);  // 3 x 500 + 2500
    RULETA* wheel = nullptr;
    for (GameObject* o : g.world().objects()) {
        if (RULETA* r = o->get<RULETA>()) wheel = r;
    }
    ASSERT_NE(wheel, nullptr);
    EXPECT_TRUE(wheel->busy()) << "the bought spin plays at once";
    EXPECT_EQ(wheel->multi, 160);  // x10 on the prizes of level 3: 10 x (3 x 2 + 10)
    EXPECT_EQ(g.store().get(keys::RULETA_PENDIENTE), "");
}

TEST(StorePopups, ShareAndSpinAsksForTheFacebookLoginOnceTheOfferHasGone) {
    StoreGame g(3, 1, 0, "ruleta");
    g.store().set(keys::V_FB, 0);
    g.store().set(keys::V0010, 0);
    g.open(5);
    ASSERT_TRUE(g.press("SHARE_SPIN"));
    g.run(2.0);
    EXPECT_EQ(g.m().cargado, LOAD_CARTEL::kFacebook);
    EXPECT_EQ(g.m().CARTEL_PENDIENTE, 98) << "the share for a spin waits for the login";
}

}  // namespace
}  // namespace zel
