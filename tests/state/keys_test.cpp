/*
 * Pins the typed keys to the names and types that stored data uses, and checks how the store
 * behaves when it is used through them. Compile-time assertions fix which value types each key
 * accepts. The key table is then compared in both directions with a hand-written list, so a key
 * added, dropped, renamed or retyped in one place fails until the other agrees. Further tests
 * cover the keys built from a number or a field name, and counters that clamp at the limits of
 * their type.
 */
#include "state/keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "state/pref_store.h"
#include "state/state_test_support.h"

namespace zel {
namespace {

// Whether store.set(key, value) compiles for that key and value type.
template <typename K, typename V>
concept Settable = requires(PrefStore& s, const K& k, V v) {
    // Only the validity of the call matters; it is not run. A deleted or constrained overload
    // makes the concept false instead of breaking the build.
    s.set(k, v);
};

// Refused at compile time: values of another type, and conversions that would lose or reinterpret.
static_assert(Settable<IntKey, std::int32_t> && Settable<IntKey, short>);
// bool is refused although it would fit, since a flag stored under a number key is more likely a
// mix-up than a count.
static_assert(!Settable<IntKey, std::int64_t> && !Settable<IntKey, double> && !Settable<IntKey, bool>);
static_assert(!Settable<IntKey, const char*> && !Settable<IntKey, std::string>);
// int is refused because a float cannot hold every 32-bit integer: 16777217 would become 16777216.
static_assert(Settable<FloatKey, float> && !Settable<FloatKey, double> && !Settable<FloatKey, int>);
// A 32-bit value widens to 64 bits without loss, so this is the one key type here that takes a
// second width upwards.
static_assert(Settable<LongKey, std::int64_t> && Settable<LongKey, std::int32_t>);
// The upper half of the unsigned 64-bit range does not fit a signed value and would turn negative.
static_assert(!Settable<LongKey, std::uint64_t> && !Settable<LongKey, float>);
static_assert(Settable<StringKey, const char*> && Settable<StringKey, std::string>);
static_assert(Settable<StringKey, std::string_view> && !Settable<StringKey, int>);
// A char needs its own check because std::string can be assigned from one, so a careless overload
// could let it in.
static_assert(!Settable<StringKey, char>);
static_assert(Settable<BoolKey, bool> && !Settable<BoolKey, int>);

// The names and types installs already hold on disk and the game server writes; a renamed or retyped
// key here would silently reset the players' data.
const std::map<std::string, PrefType>& stored_keys() {
    // Built on the first call and kept for the rest of the run, so the returned reference and
    // iterators into the map stay valid between calls.
    static const std::map<std::string, PrefType> all = [] {
        using enum PrefType;
        std::map<std::string, PrefType> m = {
            {"V1000", String},
            {"V001", Int},
            {"V0012L", Long},
            {"V003", Int},
            {"V002", Float},
            {"V0013", String},
            {"V004", Int},
            {"V0018", Int},
            {"V0040", Int},
            {"V0019", Int},
            {"V0017", Int},
            {"V0014", Int},
            {"V0024", Int},
            {"V007", String},
            {"V008", Int},
            {"V0016", String},
            {"V0009", Int},
            {"V0037", Int},
            {"V0006", String},
            {"V0020", Int},
            {"V005", Int},
            {"TIPO_OFERTA", Int},
            {"DESCUENTO_OFERTA", Int},
            {"V_FB", Int},
            {"V_FB_DATE", String},
            {"HOY", String},
            {"RULETA_PENDIENTE", String},
            {"V0023", Int},
            {"V0026", Float},
            {"PUNTOS_TORNEO", Float},
            {"POS_TORNEO", Int},
            {"V0027", Int},
            {"V0028", Int},
            {"V0029", Int},
            {"V0030", Int},
            {"V0031", Int},
            {"V0032", Int},
            {"V0033", Int},
            {"V0038", String},
            {"V0039", String},
            {"MANTENIMIENTO", Int},
            {"V0034", Float},
            {"V0022", Int},
            {"V0025", Int},
            {"RECOMPENSA", Int},
            {"FRE_MAQ", Int},
            {"TESTDebug", Int},
            {"V0036", Float},
            {"V0010", Int},
            {"ID_FACEBOOK", String},
            {"NAME_FACEBOOK", String},
            {"EMAIL_FACEBOOK", String},
            {"GIFT_TOTAL", Int},
            {"GIFT_OPEN", Int},
            {"ONESIGNAL", String},
            {"ANUNCIOS", Int},
            {"IAP_ORDERS", String},
            {"IAP_GRANTED", String},
            {"V0021", Int},
            {"V0035", Int},
            {"V0041", Int},
            {"DEV_POS", Int},
            {"V0011", Int},
            {"V0015", Int},
            {"AVISO", Bool},
            {"TOKEN_USER", String},
            {"INSTALL_ID", String},
            {"RANK_SEQ", Int},
            {"PURCHASE_OUTBOX", String},
            {"PUSH_CLAIMS_OUT", String},
            {"PUSH_CLAIMS_PAID", String},
            {"ONESIGNAL_SENT", String},
            {"FB_LINK_WAIT", Int},
            {"FB_UNLINK_WAIT", Int},
            {"GIFT_LAST_ID", Int},
            {"CUPON_PENDIENTE", String},
        };
        // Adds 4 keys for each of the numbers 1 to 9, 36 in all. The range has to match the one
        // the numbered key functions accept.
        for (int n = 1; n <= 9; ++n) {
            const std::string id = std::to_string(n);
            m.emplace("M" + id, String);
            m.emplace("ORDEN_" + id, Int);
            m.emplace("SPIN" + id, Int);
            m.emplace("MAQ" + id, Float);
        }
        return m;
    }();
    return all;
}

// The loop over the table catches duplicates, unknown names and wrong types; the last loop catches
// stored keys that the table lacks. Either check alone would let one kind of change through.
TEST(KeyTable, HoldsEveryStoredKeyOnceWithItsType) {
    std::set<std::string_view> seen;
    for (const keys::KeyInfo& k : keys::every_key()) {
        EXPECT_TRUE(seen.insert(k.name).second) << "twice in the table: " << k.name;
        // This map orders by std::string and has no lookup by string_view, so the name is copied
        // into a string first.
        auto it = stored_keys().find(std::string(k.name));
        if (it == stored_keys().end()) {
            ADD_FAILURE() << "not a key the game stores: " << k.name;
        } else {
            EXPECT_EQ(k.type, it->second) << k.name << " is " << type_name(k.type);
        }
    }
    for (const auto& [name, type] : stored_keys()) EXPECT_TRUE(seen.contains(name)) << "missing: " << name;
}

// Keys such as GIFT_ID_0 and USER_FB_first_name are put together at run time. A fixed key starting
// with the same prefix could turn out to be the same name, and the two would overwrite each other.
TEST(KeyTable, OpenEndedFamiliesCannotMeetAFixedKey) {
    for (const keys::KeyInfo& k : keys::every_key()) {
        EXPECT_FALSE(k.name.starts_with(keys::kGiftSenderPrefix)) << k.name;
        EXPECT_FALSE(k.name.starts_with(keys::kFacebookFieldPrefix)) << k.name;
    }
}

TEST(NumberedKeys, EachMachineHasItsOwnKeysAndOtherNumbersNone) {
    for (int m = 1; m <= 9; ++m) {
        const std::string id = std::to_string(m);
        EXPECT_EQ(keys::spin_count(m)->name(), "SPIN" + id);
        EXPECT_EQ(keys::machine_wins(m)->name(), "MAQ" + id);
        EXPECT_EQ(keys::weight_table(m)->name(), "M" + id);
        EXPECT_EQ(keys::lobby_place(m)->name(), "ORDEN_" + id);
    }
    // 0 and 10 sit directly outside the valid range. 19 would slip through if just its first digit
    // were looked at, and the minimum int has no positive counterpart to negate to.
    for (int bad : {0, 10, -1, 19, std::numeric_limits<int>::min()}) {
        // A fresh capture for each number keeps the count of 4 to this round: one line from each
        // of the four functions, naming the number.
        test::LogCapture log;
        EXPECT_FALSE(keys::spin_count(bad)) << bad;
        EXPECT_FALSE(keys::machine_wins(bad)) << bad;
        EXPECT_FALSE(keys::weight_table(bad)) << bad;
        EXPECT_FALSE(keys::lobby_place(bad)) << bad;
        EXPECT_EQ(log.count_containing(std::to_string(bad)), 4u) << bad;
    }
}

TEST(NumberedKeys, FacebookKeysAreBuiltFromTheirPartsWithinTheNameLimit) {
    EXPECT_EQ(keys::gift_sender(0)->name(), "GIFT_ID_0");
    EXPECT_EQ(keys::gift_sender(std::numeric_limits<int>::max())->name(), "GIFT_ID_2147483647");
    EXPECT_EQ(keys::facebook_field("first_name")->name(), "USER_FB_first_name");

    // Fills the name to exactly kMaxName, the longest that is accepted. One more character, as in
    // the check further down, must be refused.
    const std::string longest(StringKey::kMaxName - keys::kFacebookFieldPrefix.size(), 'x');
    EXPECT_EQ(keys::facebook_field(longest)->name().size(), StringKey::kMaxName);

    test::LogCapture log;
    EXPECT_FALSE(keys::gift_sender(-1));
    EXPECT_FALSE(keys::facebook_field(""));
    EXPECT_FALSE(keys::facebook_field(longest + "x"));
    // One line for each refusal above: the negative index, the empty field and the field that is
    // one too long.
    EXPECT_EQ(log.lines().size(), 3u);
}

// Writes through typed keys and reads back by plain name and type, which shows that both ways
// reach the same stored entry.
TEST(TypedStore, ReadsAndWritesTheKeysStoredForm) {
    PrefStore s;
    s.set(keys::V0017, 7);
    s.set(keys::V0026, 2.5f);
    // Needs more than 32 bits, so a cut to int anywhere on the way would read back as 0.
    s.set(keys::V0012L, std::int64_t{1} << 40);
    s.set(keys::V1000, "123");
    s.set(keys::AVISO, true);
    s.set(*keys::spin_count(4), 3);
    EXPECT_EQ(s.get_int("V0017"), 7);
    EXPECT_EQ(s.get_float("V0026"), 2.5f);
    EXPECT_EQ(s.get_long("V0012L"), std::int64_t{1} << 40);
    EXPECT_EQ(s.get_string("V1000"), "123");
    EXPECT_TRUE(s.get_bool("AVISO"));
    EXPECT_EQ(s.get_int("SPIN4"), 3);

    // What a server restore may write with another type reads as the key's default, like an absent key.
    s.set_string("V0017", "7");
    s.set_int("V1000", 5);
    EXPECT_EQ(s.get(keys::V0017), 0);
    EXPECT_EQ(s.get(keys::V1000), "");
    // Presence does not depend on the type: V1000 now holds an int, so the typed get above gives
    // the default while has still says true.
    EXPECT_TRUE(s.has(keys::V1000));
    s.erase(keys::V1000);
    EXPECT_FALSE(s.has(keys::V1000));
}

// The sum is clamped, not the operands. kMax - 1 plus 5 stops at kMax, while kMax plus kMin is
// exactly -1 and must come out unclamped.
TEST(TypedStore, CountersStopAtTheLimitsInsteadOfOverflowing) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        // Nothing here means the key was not set beforehand, and such a counter starts from 0.
        std::optional<std::int32_t> before;
        std::int32_t delta, after;
    } cases[] = {
        {std::nullopt, 1, 1}, {41, 1, 42},          {kMax, 1, kMax},  {kMax - 1, 5, kMax},
        {kMin, -1, kMin},     {kMin + 2, -3, kMin}, {kMax, kMin, -1}, {-5, kMax, kMax - 5},
        {0, kMin, kMin},      {kMax, 0, kMax},      {kMin, kMax, -1},
    };
    for (const auto& c : cases) {
        // The -99 is just a label for an absent key in the failure message; it is not stored.
        SCOPED_TRACE(std::to_string(c.before.value_or(-99)) + " + " + std::to_string(c.delta));
        PrefStore s;
        if (c.before) s.set(keys::V004, *c.before);
        // The returned value and the stored one must agree, so both are checked, also when the sum
        // was clamped.
        EXPECT_EQ(s.add_saturating(keys::V004, c.delta), c.after);
        EXPECT_EQ(s.get(keys::V004), c.after);
    }

    PrefStore s;
    s.set_string("V0011", "broken");  // a counter restored with another type counts from 0
    EXPECT_EQ(s.add_saturating(keys::V0011, 1), 1);
    // The 64-bit counter has no wider integer type to add in, so its two limits are checked
    // separately.
    s.set(keys::V0012L, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(s.add_saturating(keys::V0012L, 1), std::numeric_limits<std::int64_t>::max());
    s.set(keys::V0012L, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.add_saturating(keys::V0012L, -1), std::numeric_limits<std::int64_t>::min());
}

}  // namespace
}  // namespace zel
