// The answer dispatcher: what each key does to the store, the panel and the screens, what a value in the
// wrong form does (nothing but a diagnostic, the other keys still apply), and the restore.
#include "client/answer_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/client_fakes.h"
#include "engine/log.h"
#include "engine/world.h"
#include "slots/rules/default_weight_tables.h"
#include "state/keys.h"

namespace zel {
namespace {

using testing::RecordingHooks;

// A dispatcher wired to a real store and panel, with recorded screen calls and captured log lines.
// The store and hooks are declared before the dispatcher because it is built from them. The panel
// belongs to the world.
struct Fixture {
    PrefStore store;
    RecordingHooks hooks;
    World world;
    TORNEO_RANKING* panel = nullptr;
    AnswerDispatcher d{store, hooks};
    std::vector<std::string> log;
    LogSink old;

    Fixture() {
        panel = &world.create("TORNEO").add<TORNEO_RANKING>();
        d.set_panel(panel);
        // The sink is shared by the whole process and writes into this fixture through its
        // captured pointer, so a fixture must stay where it was built. The sink it replaces is
        // kept to be put back.
        old = set_log_sink([this](std::string_view l) { log.emplace_back(l); });
    }
    // Runs before the members are destroyed, so the capturing sink is gone before the log it
    // writes to.
    ~Fixture() { set_log_sink(std::move(old)); }
};

// Sends one key per answer into a fresh fixture, so no value can be left over from an earlier
// case. The form matters as well as the value: some keys take a number as quoted text, others as a
// bare number.
TEST(AnswerDispatcher, AppliesEachKeyOfTheTable) {
    struct Case {
        const char* answer;
        const char* key;       // store key checked, or "" for none
        const char* expected;  // its value as text
    };
    const std::vector<Case> cases = {
        {R"({"ESTASOUT":"1"})", "V0028", "1"},
        {R"({"PUNTOS":"12.5"})", "PUNTOS_TORNEO", "12.5"},
        {R"({"POS":"3"})", "POS_TORNEO", "3"},
        {R"({"PLAYER":"40"})", "V0030", "40"},
        {R"({"PREMIOS":"10"})", "V0029", "10"},
        {R"({"PREMIOSMAX":"500000"})", "V0027", "500000"},
        {R"({"NAME_TORNEO":"WEEKEND CUP"})", "V0039", "WEEKEND CUP"},
        {R"({"TORNEO":"3725"})", "V0023", "3725"},
        {R"({"RECOMPENSA":"7"})", "RECOMPENSA", "7"},
        {R"({"TIME_SERVER":4.5})", "V0034", "4.5"},
        {R"({"INFO_BD":2})", "V0022", "2"},
        {R"({"MSG_ID":"17"})", "V0025", "17"},
        {R"({"HASGANADO":"25000"})", "V0031", "25000"},
        {R"({"HASGANADOMENSAJE":"WELL DONE"})", "V0038", "WELL DONE"},
        {R"({"USERPAID":300})", "V0040", "300"},
        {R"({"DESCUENTO_OFERTA":"20"})", "DESCUENTO_OFERTA", "20"},
        {R"({"TIPO_OFERTA":"3"})", "TIPO_OFERTA", "3"},
        {R"({"FRE_MAQ":"4"})", "FRE_MAQ", "4"},
        {R"({"HOY":"2026-12-25T09:00:00Z"})", "HOY", "2026-12-25T09:00:00Z"},
        {R"({"acceso":true})", "MANTENIMIENTO", "0"},
    };
    for (const Case& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.d.dispatch(c.answer)) << c.answer;
        const PrefValue* v = f.store.find(c.key);
        ASSERT_NE(v, nullptr) << c.answer;
        // Turns whichever type the store holds into text so that one column of expected values
        // serves all cases. The stored type itself goes unchecked: an int 3 and a text "3" both
        // read as "3".
        std::string text = std::visit(
            [](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::string>)
                    return x;
                else if constexpr (std::is_same_v<T, float>) {
                    // std::to_string writes six decimals, so 12.5 comes out as "12.500000" and
                    // loses its trailing zeros.
                    std::string s = std::to_string(x);
                    while (s.back() == '0') s.pop_back();
                    // A whole number such as 4 is left as "4." at this point and loses the point
                    // too.
                    if (s.back() == '.') s.pop_back();
                    return s;
                } else
                    return std::to_string(x);
            },
            *v);
        EXPECT_EQ(text, c.expected) << c.answer;
        EXPECT_EQ(f.d.outcome().keys_refused, 0) << c.answer;
    }
}

// Sends one large answer and checks both where it lands: the panel's fields and the calls made to
// the screens.
TEST(AnswerDispatcher, FillsThePanelAndCallsTheScreens) {
    Fixture f;
    // In RANK2_4 the first number is the row, counted from 1, and the second the field, so it
    // lands in id_pos[1]. TORNEO_NOW_MULTI and TORNEO_NOW_NAME stand before TORNEO_NOW because the
    // call for the running tournament carries both; the keys of the next one are laid out the same
    // way.
    f.d.dispatch(R"({"RANK1_1":"1234567","RANK1_2":"ANA","RANK2_2":"BOB","RANK2_2_I":"15","RANK1_3":"88.5",
                     "RANK1_4":3,"RANK2_4":5.0,"RANK2_5":"1000","YOSOY":1,"PREMIO":"2500","RANKOK":1,
                     "MSG_TITULO":"HI","MSG_MENSAJE":"BODY","MSG_BOTTON1":"OK","MSG_BOTTON2":"NO","MSG_TIPO":"2",
                     "HASGANADOPOS":"4","COUPON":"1","TIPO_OFERTA":"2","TORNEO_NOW_MULTI":"3",
                     "TORNEO_NOW_NAME":"NOW","TORNEO_NOW":1,"TORNEO_NAME":"NEXT","TORNEO_MULTI":"2",
                     "TORNEO_FECHA":"90","TORNEO_NEXT":1,"HOY":"2026-12-25T09:00:00Z","OPEN_ALL":{},"F_BOOL":0})");
    const TORNEO_RANKING& p = *f.panel;
    EXPECT_EQ(p.id_facebook[0], "1234567");
    EXPECT_EQ(p.picture_requests().front(), "1234567");
    EXPECT_EQ(p.id_names[0], "ANA");
    EXPECT_EQ(p.id_names[1], "BOB");
    EXPECT_EQ(p.id_names_I[1], 15);
    EXPECT_EQ(p.id_puntos[0], "88.5");
    // RANK1_4 came as 3 and RANK2_4 as 5.0; both are kept as whole-number text, without a decimal
    // point.
    EXPECT_EQ(p.id_pos[0], "3");
    EXPECT_EQ(p.id_pos[1], "5");
    EXPECT_EQ(p.id_win[1], 1000);
    EXPECT_EQ(p.yo, 1);
    EXPECT_EQ(p.premio, 2500);
    const std::vector<std::string> expected = {"message 0 HI",
                                               "message 1 BODY",
                                               "message 2 OK",
                                               "message 3 NO",
                                               "message_tipo 2",
                                               "go_CARTELES 1 10",
                                               "go_CARTELES 1 9",
                                               "show_coupon_button",
                                               "ofertavigente",
                                               "M_NOW_TORNEO 3 NOW",
                                               "M_NEXT_TORNEO 1 NEXT 2 90",
                                               "COMPROBAR_FECHA"};
    // Comparing the whole list checks the order of the calls and that no further call was made.
    EXPECT_EQ(f.hooks.calls, expected);
    EXPECT_EQ(f.d.outcome().keys_refused, 0);
}

// Each answer pairs one bad value with a good PLAYER. This is why exactly one refusal is expected
// and V0030 must still become 40. The dispatch itself returns true, since the body is valid JSON.
TEST(AnswerDispatcher, RefusesValuesInTheWrongFormAndStillAppliesTheRest) {
    struct Case {
        const char* answer;
        const char* key;  // must stay absent
    };
    const std::vector<Case> cases = {
        {R"({"POS":3,"PLAYER":"40"})", "POS_TORNEO"},                // number where text belongs
        {R"({"POS":"3rd","PLAYER":"40"})", "POS_TORNEO"},            // text that is no number
        {R"({"POS":"99999999999","PLAYER":"40"})", "POS_TORNEO"},    // beyond 32 bits
        {R"({"INFO_BD":"2","PLAYER":"40"})", "V0022"},               // text where a number belongs
        {R"({"INFO_BD":1e300,"PLAYER":"40"})", "V0022"},             // huge number
        {R"({"TIME_SERVER":1e300,"PLAYER":"40"})", "V0034"},         // beyond a float
        {R"({"PUNTOS":"nan","PLAYER":"40"})", "PUNTOS_TORNEO"},      // not finite
        {R"({"acceso":"false","PLAYER":"40"})", "MANTENIMIENTO"},    // text for a truth
        {R"({"HOY":"25/12/2026 09:00","PLAYER":"40"})", "HOY"},      // not the wire's date form
        {R"({"HOY":"2026-13-25T09:00:00Z","PLAYER":"40"})", "HOY"},  // no such month
        {R"({"USERPAID":-5,"PLAYER":"40"})", "V0040"},               // negative paid total
        {R"({"NAME_TORNEO":["A"],"PLAYER":"40"})", "V0039"},         // array for a text
    };
    for (const Case& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.d.dispatch(c.answer)) << c.answer;
        EXPECT_FALSE(f.store.has_key(c.key)) << c.answer;
        EXPECT_EQ(f.d.outcome().keys_refused, 1) << c.answer;
        EXPECT_EQ(f.store.get(keys::V0030), 40) << "the other key still applies: " << c.answer;
        EXPECT_FALSE(f.log.empty()) << "a diagnostic line: " << c.answer;
    }
}

// Unlike a bad value inside a good body, a body that does not parse makes dispatch return false. A
// complete object followed by more text counts as such a body, so its POS must not be applied
// either.
TEST(AnswerDispatcher, ABodyThatIsNotOneJsonValueChangesNothing) {
    for (const char* body :
         {"", "{", "not json", "{\"POS\":\"3\"} trailing", "<html>500</html>", "\xff\xfe"}) {
        Fixture f;
        const std::size_t before = f.store.size();
        EXPECT_FALSE(f.d.dispatch(body)) << body;
        EXPECT_EQ(f.store.size(), before) << body;
        EXPECT_TRUE(f.hooks.calls.empty()) << body;
    }
}

TEST(AnswerDispatcher, WalksArraysOfObjectsInOrderAndRefusesDeepNesting) {
    Fixture f;
    // Both objects carry POS, and the later one wins, which shows the order of the walk. PLAYER,
    // present only in the second, is applied as well.
    f.d.dispatch(R"([{"POS":"1"},{"POS":"2","PLAYER":"9"}])");
    EXPECT_EQ(f.store.get(keys::POS_TORNEO), 2);
    EXPECT_EQ(f.store.get(keys::V0030), 9);

    Fixture deep;
    // The object sits under 5000 arrays, so finding no POS shows that the walk gave up before
    // reaching it.
    std::string nested(5000, '[');
    nested += R"({"POS":"7"})";
    nested += std::string(5000, ']');
    deep.d.dispatch(nested);
    EXPECT_FALSE(deep.store.has(keys::POS_TORNEO));
}

// The amount is remembered between answers. The second answer names its result before its amount,
// so the result still goes out with the 500 of the first answer and the 7 comes too late for it.
TEST(AnswerDispatcher, CouponResultUsesTheAmountThatCameBeforeIt) {
    Fixture f;
    f.d.dispatch(R"({"CODE_VALOR":500,"CODE_OK":2})");
    f.d.dispatch(R"({"CODE_OK":3,"CODE_VALOR":7})");
    EXPECT_EQ(f.hooks.calls, (std::vector<std::string>{"coupon 2 500", "coupon 3 500"}));
}

TEST(AnswerDispatcher, CouponAndPaidTotalApplyWhetherThePanelIsActiveOrNot) {
    // Both rounds expect the same results, so none of these keys may depend on the panel's object
    // being active.
    for (bool active : {true, false}) {
        Fixture f;
        f.panel->object().set_active(active);
        f.d.dispatch(R"({"USERPAID":40,"CODE_VALOR":100,"CODE_OK":2,"acceso":false})");
        EXPECT_EQ(f.store.get(keys::V0040), 40);
        EXPECT_EQ(f.hooks.count("coupon 2 100"), 1);
        // False stores 1 here, the reverse of the 0 that true stores.
        EXPECT_EQ(f.store.get(keys::MANTENIMIENTO), 1);
        EXPECT_EQ(f.store.get(keys::V0034), 15.0f);
        EXPECT_EQ(f.hooks.count("go_TORNEO 0 12"), 1);
        EXPECT_EQ(f.hooks.count("go_TORNEO 1 11"), 1);
    }
}

// Account id and token are taken under three conditions: the answer is to an account creation, no
// account exists yet, and the token is well formed and comes with an id. Each block below breaks
// one of them, after a first block that meets them all.
TEST(AnswerDispatcher, TakesTheAccountIdOnlyFromItsCreationWhileThereIsNone) {
    const std::string token(64, 'a');
    const std::string answer = R"({"ID_USER":57,"TOKEN":")" + token + R"(","HOY":"2026-12-25T09:00:00Z"})";
    {
        Fixture f;
        f.d.dispatch(answer, AnswerOf::AccountCreation);
        EXPECT_EQ(f.store.get(keys::V0018), 57);
        EXPECT_EQ(f.store.get(keys::TOKEN_USER), token);
        EXPECT_TRUE(f.d.outcome().account_created);
        // The token is a credential, so no log line may contain it, not even when it is accepted.
        for (const std::string& l : f.log) EXPECT_EQ(l.find(token), std::string::npos) << "token logged";
    }
    {
        Fixture f;  // any other answer
        f.d.dispatch(answer, AnswerOf::RankUpload);
        EXPECT_EQ(f.store.get(keys::V0018), 0);
        EXPECT_FALSE(f.store.has(keys::TOKEN_USER));
        // Only the account keys are ignored in such an answer; the date beside them is stored as
        // usual.
        EXPECT_EQ(f.store.get(keys::HOY), "2026-12-25T09:00:00Z");
    }
    {
        Fixture f;  // an account already exists
        // An id other than 0 marks an existing account, and neither it nor its token may be
        // replaced.
        f.store.set(keys::V0018, 12);
        f.store.set(keys::TOKEN_USER, std::string(64, 'b'));
        f.d.dispatch(answer, AnswerOf::AccountCreation);
        EXPECT_EQ(f.store.get(keys::V0018), 12);
        EXPECT_EQ(f.store.get(keys::TOKEN_USER), std::string(64, 'b'));
    }
    {
        Fixture f;  // a token alone, or a malformed one, is not taken
        f.d.dispatch(R"({"TOKEN":")" + token + R"("})", AnswerOf::AccountCreation);
        EXPECT_FALSE(f.store.has(keys::TOKEN_USER));
        // The first answer stored no id, so this one still finds no account. The id is taken
        // although its token is refused.
        f.d.dispatch(R"({"ID_USER":58,"TOKEN":"short"})", AnswerOf::AccountCreation);
        EXPECT_EQ(f.store.get(keys::V0018), 58);
        EXPECT_FALSE(f.store.has(keys::TOKEN_USER));
    }
}

// RESTAR is subtracted from the points held in V0026, and the result stops at zero: 6 - 2.5 leaves
// 3.5, while 2 - 5 leaves 0. A negative amount would add points, so "-3" is refused just like "x".
// DENTRO becomes 1 only when an amount was taken.
TEST(AnswerDispatcher, TakenPointsNeverLeaveLessThanNothing) {
    struct Case {
        float held;
        const char* restar;
        float left;
        int dentro;
    };
    for (const Case& c :
         std::vector<Case>{{6, "2.5", 3.5f, 1}, {2, "5", 0, 1}, {2, "-3", 2, 0}, {2, "x", 2, 0}}) {
        Fixture f;
        f.store.set(keys::V0026, c.held);
        f.d.dispatch(std::string(R"({"RESTAR":")") + c.restar + "\"}", AnswerOf::RankUpload);
        // Exact comparison works here because 3.5, 2 and 0 have exact float values.
        EXPECT_EQ(f.store.get(keys::V0026), c.left) << c.restar;
        EXPECT_EQ(f.panel->DENTRO, c.dentro) << c.restar;
    }
}

TEST(AnswerDispatcher, RefusesPlayerIdsThatCouldTravelIntoAnAddress) {
    Fixture f;
    // An accepted id is also used to request a picture, so one with slashes, a question mark or an
    // equals sign leaves its row empty. The plain digits in the second row are stored.
    f.d.dispatch(R"({"RANK1_1":"../me?x=1","RANK2_1":"99887766"})");
    EXPECT_EQ(f.panel->id_facebook[0], "");
    EXPECT_EQ(f.panel->id_facebook[1], "99887766");
}

TEST(AnswerDispatcher, CutsLongServerTexts) {
    Fixture f;
    f.d.dispatch(R"({"MSG_TITULO":")" + std::string(5000, 'x') + "\"}");
    ASSERT_EQ(f.hooks.calls.size(), 1u);
    // The recorded call is the prefix "message 0 " followed by the text, so the text alone must be
    // exactly kMaxServerText long.
    EXPECT_EQ(f.hooks.calls[0].size(), std::string("message 0 ").size() + kMaxServerText);
}

TEST(AnswerDispatcher, PassesAcknowledgedPurchasesOn) {
    Fixture f;
    std::vector<std::string> acked;
    f.d.set_purchase_ack([&](const std::string& tx) { acked.push_back(tx); });
    // Both keys acknowledge a purchase, and the ids arrive in the order of the answer. The id with
    // a space, an ampersand and an equals sign is dropped without stopping the others.
    f.d.dispatch(R"([{"PURCHASE_OK":"GPA.1-2","PURCHASE_SEEN":"GPA.3"},{"PURCHASE_OK":"bad id&x=1"}])",
                 AnswerOf::PurchaseReport);
    EXPECT_EQ(acked, (std::vector<std::string>{"GPA.1-2", "GPA.3"}));
}

TEST(ServerRestore, StoresEveryGoodEntryAndReloadsOnce) {
    Fixture f;
    f.store.set(keys::V003, 3);
    // Entries are separated by # and hold key, value and type joined by hyphens. The old level 3
    // becomes 12, and the balance stays text although it looks like a number.
    f.d.dispatch(R"({"DATA_RENEW":"V1000-25000-string#V003-12-int","PLAYER":"4"})");
    EXPECT_EQ(f.store.get(keys::V1000), "25000");
    EXPECT_EQ(f.store.get(keys::V003), 12);
    // Two entries were stored, yet the cover goes up and down once and a single reload follows.
    EXPECT_EQ(f.hooks.calls, (std::vector<std::string>{"cover 1", "cover 0", "reload"}));
}

// Puts one bad entry in front of a good one. The bad entry must leave the old value in place, and
// the good one must still be stored.
TEST(ServerRestore, RefusesEntriesOfTheWrongTypeOrShape) {
    struct Case {
        const char* renew;
        const char* key;  // keeps its old value
    };
    const std::vector<Case> cases = {
        {"V1000-25000-int", "V1000"},             // the balance is kept as text
        {"V1000-lots-string", "V1000"},           // not a whole number
        {"V003-12-float", "V003"},                // the level is an int
        {"V003-12", "V003"},                      // two fields
        {"V003-12-bool", "V003"},                 // unknown type
        {"M1-1:2:x-string", "M1"},                // not a weight table
        {"TOKEN_USER-abc-string", "TOKEN_USER"},  // the client's own link
        {"PURCHASE_OUTBOX-[]-string", "PURCHASE_OUTBOX"},
        {"PUSH_CLAIMS_PAID-[]-string", "PUSH_CLAIMS_PAID"},  // would let a paid notification pay again
    };
    for (const Case& c : cases) {
        Fixture f;
        // Each key named in the cases gets a value first, because the lookup below is dereferenced
        // without a check and the old value is what the test compares with.
        f.store.set(keys::V1000, "10");
        f.store.set(keys::V003, 3);
        f.store.set(keys::kWeightTables[0], "old");
        f.store.set(keys::TOKEN_USER, "t");
        f.store.set(keys::PURCHASE_OUTBOX, "q");
        f.store.set(keys::PUSH_CLAIMS_PAID, R"(["c1"])");
        // Copied, not referenced, so that it still holds the old value after the dispatch.
        const PrefValue before = *f.store.find(c.key);
        f.d.dispatch(std::string(R"({"DATA_RENEW":")") + c.renew + "#V0030-5-int\"}");
        EXPECT_TRUE(same_value(*f.store.find(c.key), before)) << c.renew;
        EXPECT_EQ(f.store.get(keys::V0030), 5) << "the good entry still applies: " << c.renew;
        EXPECT_FALSE(f.log.empty()) << c.renew;
    }
}

TEST(ServerRestore, KeepsAValidTableAndTheTablesVersionAsText) {
    Fixture f;
    // Tables are numbered from 1 and their keys indexed from 0, so table 2 travels as M2 and lands
    // in kWeightTables[1].
    const std::string table(default_weight_table(2));
    f.d.dispatch(R"({"DATA_RENEW":"M2-)" + table + R"(-string#FRE_MAQ-2026122501-string"})");
    EXPECT_EQ(f.store.get(keys::kWeightTables[1]), table);
    EXPECT_EQ(f.store.get_string("FRE_MAQ"), "2026122501");
}

TEST(ServerRestore, NothingToStoreMeansNoCoverAndNoReload) {
    Fixture f;
    // This has no key, value and type to split into, so nothing is stored and the player sees
    // neither a cover nor a reload.
    f.d.dispatch(R"({"DATA_RENEW":"junk"})");
    EXPECT_TRUE(f.hooks.calls.empty());
}

}  // namespace
}  // namespace zel
