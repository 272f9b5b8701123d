// The lobby start steps, first-launch seeding and the once-per-run start bookkeeping.
#include "state/start_steps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "slots/rules/default_weight_tables.h"
#include "state/data_renew.h"
#include "state/keys.h"

namespace zel {
namespace {

using Contents = std::map<std::string, PrefValue>;

// Takes a snapshot of a store as a sorted map of typed values. Most start-step tests that care
// about the whole store compare such a snapshot with the expected one through differences().
Contents contents(const PrefStore& s) {
    Contents out;
    for (const std::string& k : s.keys()) out.emplace(k, *s.find(k));
    return out;
}

// Lists every key whose value or type differs, so a failure shows exactly what changed.
std::vector<std::string> differences(const Contents& got, const Contents& want) {
    std::vector<std::string> out;
    // This pass finds missing and changed keys; the one below finds keys nobody expected. An empty
    // result therefore means the two maps are equal.
    for (const auto& [k, v] : want) {
        auto it = got.find(k);
        if (it == got.end()) {
            out.push_back("missing " + k);
        } else if (!same_value(it->second, v)) {
            out.push_back("differs " + k);
        }
    }
    for (const auto& [k, v] : got) {
        if (!want.contains(k)) out.push_back("extra " + k);
    }
    return out;
}

// The two dates are fixed and 20 minutes apart, so the text found in V0006 tells which of them a
// start used: 11:41:54 on a first launch, 11:21:54 on an older install.
LobbyStart lobby(float version, bool slot_scene = false) {
    return {version, slot_scene, {"12/22/2026 11:21:54 PM", "12/22/2026 11:41:54 PM"}};
}

std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// Sets the zeroed statistics of machines 1 to 9. The types matter as much as the zeros: MAQ is a
// float and SPIN an int, and a mismatch is listed as "differs".
void add_machine_stats(Contents& c) {
    for (int m = 1; m <= 9; ++m) {
        c[numbered("MAQ", m)] = 0.0f;
        c[numbered("SPIN", m)] = std::int32_t{0};
    }
}

// The comparison runs both ways, so a key added to the seeding without being listed here fails the
// test as "extra".
TEST(LobbyStart, FreshInstallGetsExactlyTheSeededKeys) {
    PrefStore s;
    run_lobby_start(s, lobby(1.5f));

    Contents want = {
        {"V_FB", std::int32_t{0}},
        {"V_FB_DATE", std::string()},
        {"FRE_MAQ", std::int32_t{0}},
        {"V0041", std::int32_t{1}},
        {"V1000", std::string("0")},
        {"V0036", 1.5f},
        {"TESTDebug", std::int32_t{1}},
        {"V0019", std::int32_t{0}},
        {"V0018", std::int32_t{0}},
        {"V003", std::int32_t{0}},
        {"V0010", std::int32_t{0}},
        {"V002", 0.0f},
        {"V004", std::int32_t{0}},
        {"V008", std::int32_t{0}},
        {"V0009", std::int32_t{0}},
        {"V0020", std::int32_t{1}},
        {"V0021", std::int32_t{1}},
        {"V0035", std::int32_t{1}},
        {"DESCUENTO_OFERTA", std::int32_t{0}},
        {"TIPO_OFERTA", std::int32_t{1}},
        {"V0015", std::int32_t{0}},
        {"V0006", std::string("12/22/2026 11:41:54 PM")},
    };
    // The array counts from 0 and the keys from 1, hence i - 1: ORDEN_1 is 5 and ORDEN_9 is 9.
    const std::int32_t order[] = {5, 3, 4, 1, 2, 6, 7, 8, 9};
    for (int i = 1; i <= 9; ++i) {
        want[numbered("ORDEN_", i)] = order[i - 1];
        want[numbered("M", i)] = std::string(default_weight_table(i));
    }
    add_machine_stats(want);
    EXPECT_EQ(differences(contents(s), want), std::vector<std::string>{});
}

TEST(LobbyStart, DatesAreNowAndTwentyMinutesLaterInTheDeviceCulture) {
    // Chosen so that 20 minutes cross midnight: 23:51:54 becomes 00:11:54, which changes the day
    // and PM to AM, and the hour 0 must be written as 12.
    const DateTime now = DateTime::from_civil({2026, 12, 22, 23, 51, 54});
    const LobbyStartDates d = lobby_start_dates(now, Culture::en_us());
    EXPECT_EQ(d.now, "12/22/2026 11:51:54 PM");
    EXPECT_EQ(d.first_launch_date, "12/23/2026 12:11:54 AM");
}

TEST(LobbyStart, DefaultWeightTablesAreTheShippedOnes) {
    EXPECT_EQ(default_weight_table(1), "32:62:89:105:119:135;28:54:76:89:106:117;32:62:89:106:116:129");
    EXPECT_EQ(default_weight_table(8),
              "50:89:122:148:168:184:197:217:224:242;50:89:122:148:168:184:197:217:224:242;"
              "50:89:122:148:168:184:197:217:224:242;50:89:122:148:168:184:197:217:224:242");
    EXPECT_EQ(default_weight_table(9),
              "40:70:90:98:108:113:113;40:70:90:98:108:110:110;40:70:90:100:105:107:112");
    // Tables are numbered 1 to 9. The numbers just outside, 0 and 10, give an empty text.
    EXPECT_EQ(default_weight_table(0), "");
    EXPECT_EQ(default_weight_table(10), "");
}

// V001 exists but V003 does not, so the first-launch seeding runs. It must not put "0" over the
// 4200 moved from V001.
TEST(LobbyStart, InstallWithOnlyTheOldBalanceKeepsIt) {
    PrefStore s;
    s.set_int("V001", 4200);
    run_lobby_start(s, lobby(2.0f));
    EXPECT_EQ(s.get_string("V1000"), "4200");
    EXPECT_EQ(s.get_long("V0012L"), 4200);
    EXPECT_EQ(s.get_int("V003"), 0) << "the rest of the first launch still runs";
}

// Here V003 is present as well, and the seeding is skipped: V003 and V0019 keep their values and
// V0018 is not created.
TEST(LobbyStart, OldInstallMovesItsBalanceAndIsNotReseeded) {
    PrefStore s;
    s.set_int("V003", 4);
    s.set_int("V001", 7500);
    s.set_int("V0023", 1);
    s.set_int("V0019", 12);
    run_lobby_start(s, lobby(2.0f));

    EXPECT_EQ(s.get_string("V1000"), "7500");
    // The type is checked too, since V001 held an int and its amount must arrive in V0012L as a
    // long.
    EXPECT_EQ(s.type_of("V0012L"), PrefType::Long);
    EXPECT_EQ(s.get_long("V0012L"), 7500);
    EXPECT_EQ(s.get_int("V003"), 4);
    EXPECT_EQ(s.get_int("V0019"), 12);
    EXPECT_FALSE(s.has_key("V0018"));  // the first-launch seeding did not run
    EXPECT_FALSE(s.has_key("V0023"));
    // The start time itself, not the one 20 minutes later that a first launch stores.
    EXPECT_EQ(s.get_string("V0006"), "12/22/2026 11:21:54 PM");

    // A later start keeps the date it has and the balance it now holds.
    s.set_string("V1000", "9000000000");
    // The dates are plain text to the start steps, so these markers would appear in V0006 if it
    // were written again.
    run_lobby_start(s, {2.0f, false, {"later", "later+20"}});
    EXPECT_EQ(s.get_string("V0006"), "12/22/2026 11:21:54 PM");
    EXPECT_EQ(s.get_string("V1000"), "9000000000");
}

// With no V001 to move, V1000 still gets its "0", but V0012L is not created.
TEST(LobbyStart, InstallWithoutOldBalanceStartsAtZero) {
    PrefStore s;
    s.set_int("V003", 1);
    run_lobby_start(s, lobby(1.0f));
    EXPECT_EQ(s.get_string("V1000"), "0");
    EXPECT_FALSE(s.has_key("V0012L"));
}

TEST(LobbyStart, SameVersionChangesNothingOnTheNextStart) {
    PrefStore s;
    run_lobby_start(s, lobby(1.0f));
    // These three keys are among those a new version clears, as the next test shows, so they would
    // reveal a start that took the same version for a new one.
    s.set_int("V007", 3);
    s.set_float("MAQ2", 12.5f);
    s.set_int("SPIN2", 40);
    const Contents before = contents(s);
    run_lobby_start(s, lobby(1.0f));
    EXPECT_EQ(differences(contents(s), before), std::vector<std::string>{});
}

TEST(LobbyStart, NewVersionClearsOnlyTheDebugFlagAndMachineStats) {
    PrefStore s;
    run_lobby_start(s, lobby(1.0f));
    s.set_int("V007", 3);
    s.set_float("MAQ2", 12.5f);
    s.set_int("SPIN2", 40);
    // Machine 9 is the last one, so a reset that stopped early would leave these values behind.
    s.set_float("MAQ9", 3.0f);
    s.set_int("SPIN9", 8);
    s.set_string("V1000", "123");
    s.set_int("V0011", 9);
    // The snapshot is taken before the new version starts and then edited with just the expected
    // changes, so any other key the start touches, such as V1000 or V0011, is reported.
    Contents want = contents(s);

    run_lobby_start(s, lobby(1.1f));
    want.erase("V007");
    want["V0036"] = 1.1f;
    add_machine_stats(want);
    EXPECT_EQ(differences(contents(s), want), std::vector<std::string>{});
}

TEST(LobbyStart, WeightTablesAreReinstalledUnlessTheServerSentThem) {
    const std::string restored = "1:2:3;4:5:6";
    // In the lobby, a FRE_MAQ of either type keeps the tables. In the slot scene it must be long
    // enough: the 9-character text is replaced and the 10-character one kept, as is the int
    // 1234567890, while 0 and -3 are not. Without the key the tables are installed in both scenes.
    const struct {
        const char* name;
        std::optional<PrefValue> fre_maq;
        bool slot_scene;
        bool tables_kept;
    } cases[] = {
        {"absent", std::nullopt, false, false},
        {"absent, slot scene", std::nullopt, true, false},
        {"int, lobby", std::int32_t{0}, false, true},
        {"int, slot scene", std::int32_t{0}, true, false},
        {"server version, slot scene", std::int32_t{1234567890}, true, true},
        {"negative int, slot scene", std::int32_t{-3}, true, false},
        {"9-char text, slot scene", std::string("123456789"), true, false},
        {"10-char text, slot scene", std::string("1234567890"), true, true},
        {"9-char text, lobby", std::string("123456789"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefStore s;
        if (c.fre_maq) s.set_value("FRE_MAQ", *c.fre_maq);
        // A text unlike the default table, so a reinstall cannot go unnoticed.
        s.set_string("M1", restored);
        ensure_start_keys(s, 1.0f, c.slot_scene);
        EXPECT_EQ(s.get_string("M1"), c.tables_kept ? restored : std::string(default_weight_table(1)));
        if (!c.tables_kept) {
            // Reinstalling also resets FRE_MAQ to the int 0, even where it held text before.
            EXPECT_EQ(s.type_of("FRE_MAQ"), PrefType::Int);
            EXPECT_EQ(s.get_int("FRE_MAQ"), 0);
            // M9 was not set beforehand, so finding it shows that the whole set is installed and
            // not M1 alone.
            EXPECT_EQ(s.get_string("M9"), default_weight_table(9));
        } else {
            // Each case that keeps its tables has a FRE_MAQ value, so dereferencing the optional
            // is valid here. A new case with tables_kept and no value would break that.
            EXPECT_TRUE(same_value(*s.find("FRE_MAQ"), *c.fre_maq));
        }
    }
}

// The first start installs the defaults, the server data then replaces M3, and the second start
// must leave it. The new FRE_MAQ, "20261222_tables", has 15 characters, more than the 10 that
// sufficed in the test above.
TEST(LobbyStart, ServerRestoredTablesSurviveTheSlotSceneLobby) {
    PrefStore s;
    run_lobby_start(s, lobby(1.0f, true));
    apply_data_renew(s, parse_data_renew("FRE_MAQ-20261222_tables-string#M3-10:20;30:40-string"));
    run_lobby_start(s, lobby(1.0f, true));
    EXPECT_EQ(s.get_string("M3"), "10:20;30:40");
    EXPECT_EQ(s.get_string("FRE_MAQ"), "20261222_tables");
}

// Keeps the store together with the popup, so a test can read the changed keys afterwards or run
// the bookkeeping again on the same store.
struct Bookkept {
    PrefStore store;
    StartPopup popup;
};

// `starts` is the count before this start; the run adds one and decides by the new number.
Bookkept bookkeep(std::int32_t starts, std::int32_t invited, std::int32_t rated) {
    Bookkept b;
    b.store.set_int("V0011", starts);
    b.store.set_int("V0010", invited);
    b.store.set_int("V0015", rated);
    b.popup = run_start_bookkeeping(b.store);
    return b;
}

TEST(StartBookkeeping, PicksTheInvitationOrRatePopup) {
    // The popup depends on the count after adding one. 6 becomes 7 and 13 becomes 14, multiples of
    // 7, which bring the invitation unless `invited` is set; 11 becomes 12, which brings the rate
    // popup unless `rated` is set. 83 becomes 84, a multiple of both, so the rate popup appears
    // there once the invitation is ruled out.
    const struct {
        std::int32_t starts_before, invited, rated;
        std::optional<int> popup;
    } cases[] = {
        {0, 0, 0, std::nullopt},          {5, 0, 0, std::nullopt},
        {6, 0, 0, kPopupFacebookInvite},  {6, 1, 0, std::nullopt},
        {13, 0, 0, kPopupFacebookInvite}, {11, 0, 0, kPopupRateGame},
        {11, 1, 0, kPopupRateGame},       {11, 0, 1, std::nullopt},
        {83, 0, 0, kPopupFacebookInvite},  // 84 is both: the invitation comes first
        {83, 1, 0, kPopupRateGame},       {83, 1, 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("starts " + std::to_string(c.starts_before) + " invited " + std::to_string(c.invited) +
                     " rated " + std::to_string(c.rated));
        Bookkept b = bookkeep(c.starts_before, c.invited, c.rated);
        EXPECT_EQ(b.store.get_int("V0011"), c.starts_before + 1);
        EXPECT_EQ(b.popup.popup, c.popup);
        // An empty optional compares unequal to any number, so a case without a popup expects
        // false here.
        EXPECT_EQ(b.popup.reset_rate_page, c.popup == kPopupRateGame);
    }
}

// Adding one to the largest 32-bit int would overflow, which is undefined for signed numbers, so
// the count must stop there. The second run checks that it also stays there.
TEST(StartBookkeeping, AStartCountAtItsLimitStaysThere) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    Bookkept b = bookkeep(kMax, 0, 0);
    EXPECT_EQ(b.store.get(keys::V0011), kMax);
    EXPECT_EQ(b.popup.popup, std::nullopt) << "2147483647 is a multiple of neither 7 nor 12";
    b.popup = run_start_bookkeeping(b.store);
    EXPECT_EQ(b.store.get(keys::V0011), kMax);
}

TEST(StartBookkeeping, ClearsRunKeysAndCopiesTheBalance) {
    PrefStore s;
    s.set_int("DEV_POS", 3);
    s.set_string("V0024", "x");
    // The text holds more than 32 bits can, so the copy in V0012L is right only if it is parsed as
    // a long.
    s.set_string("V1000", "5000000000");
    run_start_bookkeeping(s);
    EXPECT_FALSE(s.has_key("DEV_POS"));
    EXPECT_FALSE(s.has_key("V0024"));
    EXPECT_EQ(s.type_of("V0012L"), PrefType::Long);
    EXPECT_EQ(s.get_long("V0012L"), 5'000'000'000);
    // V0011 was absent, which counts as 0 starts, so the first run leaves 1.
    EXPECT_EQ(s.get_int("V0011"), 1);

    // Without V1000 there is nothing to copy, and V0012L must stay absent instead of becoming 0.
    PrefStore no_balance;
    run_start_bookkeeping(no_balance);
    EXPECT_FALSE(no_balance.has_key("V0012L"));
}

TEST(StartBookkeeping, RunsOncePerFlag) {
    PrefStore s;
    // One short of 7, so the first call has a popup to return and the second call's empty result
    // stands out.
    s.set_int("V0011", 6);
    OncePerRun flag;
    EXPECT_EQ(run_start_bookkeeping_once(s, flag).popup, kPopupFacebookInvite);
    EXPECT_TRUE(flag.done);
    // Set again after the first run cleared it. A second full run would delete it and raise V0011
    // to 8; an empty popup alone would prove little, since 8 brings none either.
    s.set_int("DEV_POS", 1);
    EXPECT_EQ(run_start_bookkeeping_once(s, flag).popup, std::nullopt);
    EXPECT_EQ(s.get_int("V0011"), 7);
    EXPECT_TRUE(s.has_key("DEV_POS"));
}

TEST(StartBookkeeping, FirstStartInvitesPlayersWithoutFacebookId) {
    // The invitation needs the scene "slot_all", a count of exactly 1 and no usable id: absent,
    // "null" and empty all count as none. In that scene a count of 1 becomes 2 even when an id
    // rules out the invitation, so the check does not succeed on a later call. In the other cases
    // the count stays as it was.
    const struct {
        const char* scene;
        std::int32_t starts;
        std::optional<std::string> facebook_id;
        bool invite;
        std::int32_t starts_after;
    } cases[] = {
        {"slot_all", 1, std::nullopt, true, 2},    {"slot_all", 1, std::string("null"), true, 2},
        {"slot_all", 1, std::string(""), true, 2}, {"slot_all", 1, std::string("1029384756"), false, 2},
        {"slot_all", 2, std::nullopt, false, 2},   {"slot_all", 0, std::nullopt, false, 0},
        {"lobby", 1, std::nullopt, false, 1},
    };
    for (const auto& c : cases) {
        // "<absent>" keeps the case without a key apart from the one with an empty id in the
        // failure message.
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.starts) + " " +
                     c.facebook_id.value_or("<absent>"));
        PrefStore s;
        s.set_int("V0011", c.starts);
        // The key is left out altogether for an absent id, because a missing key and an empty text
        // are separate cases here.
        if (c.facebook_id) s.set_string("ID_FACEBOOK", *c.facebook_id);
        EXPECT_EQ(first_start_invite(s, c.scene), c.invite);
        EXPECT_EQ(s.get_int("V0011"), c.starts_after);
    }
}

}  // namespace
}  // namespace zel
