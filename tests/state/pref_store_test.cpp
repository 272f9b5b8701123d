// The player store's typing rules, key handling and what it hands to its backend.
#include "state/pref_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zel {
namespace {

// The tests below loop over this list, often nested, giving 25 pairs of types. A type left out
// here would go untested without any failure.
constexpr std::array<PrefType, 5> kTypes = {PrefType::Int, PrefType::Float, PrefType::Long, PrefType::String,
                                            PrefType::Bool};

// A value of each type that is not that type's default.
PrefValue sample(PrefType t) {
    switch (t) {
        case PrefType::Int:
            return std::int32_t{-7};
        case PrefType::Float:
            return 2.5f;
        case PrefType::Long:
            // Does not fit 32 bits. Were it cut to an int it would become 0, the same as the
            // default, and the comparison would notice.
            return std::int64_t{1} << 40;
        case PrefType::String:
            return std::string("abc");
        case PrefType::Bool:
            return true;
    }
    // Reached only for a value outside the enumerators. The switch has no default label, so a
    // compiler that warns about unhandled enumerators can point here when a type is added.
    return {};
}

// What a getter of type t returns for an absent key or one of another type. Each value is spelled
// with its exact type, so that it picks the right alternative of PrefValue.
PrefValue default_of(PrefType t) {
    switch (t) {
        case PrefType::Int:
            return std::int32_t{0};
        case PrefType::Float:
            return 0.0f;
        case PrefType::Long:
            return std::int64_t{0};
        case PrefType::String:
            return std::string();
        case PrefType::Bool:
            return false;
    }
    return {};
}

// Goes through the typed setters and getters, which are what the game calls.
void set_typed(PrefStore& s, std::string_view key, const PrefValue& v) {
    // Switches on the type v really holds, so each std::get below asks for the alternative that is
    // there; asking for another would throw.
    switch (pref_type(v)) {
        case PrefType::Int:
            s.set_int(key, std::get<std::int32_t>(v));
            break;
        case PrefType::Float:
            s.set_float(key, std::get<float>(v));
            break;
        case PrefType::Long:
            s.set_long(key, std::get<std::int64_t>(v));
            break;
        case PrefType::String:
            s.set_string(key, std::get<std::string>(v));
            break;
        case PrefType::Bool:
            s.set_bool(key, std::get<bool>(v));
            break;
    }
}

// Asks the store for type t whatever the key holds. The result carries that type, so an int
// default of 0 and a long default of 0 stay different PrefValues.
PrefValue get_typed(const PrefStore& s, std::string_view key, PrefType t) {
    switch (t) {
        case PrefType::Int:
            return s.get_int(key);
        case PrefType::Float:
            return s.get_float(key);
        case PrefType::Long:
            return s.get_long(key);
        case PrefType::String:
            return s.get_string(key);
        case PrefType::Bool:
            return s.get_bool(key);
    }
    return {};
}

// Text for failure messages only. Floats go through std::to_string with six decimals, so two close
// values can look alike here and still compare as different.
std::string describe(const PrefValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            // if constexpr is required: std::to_string has no overload for a string, and an
            // ordinary if would still have to compile that branch.
            if constexpr (std::is_same_v<T, std::string>) {
                return "\"" + x + "\"";
            } else if constexpr (std::is_same_v<T, bool>) {
                return x ? "true" : "false";
            } else {
                return std::to_string(x);
            }
        },
        v);
}

::testing::AssertionResult same(const PrefValue& got, const PrefValue& want) {
    // Returns an AssertionResult so that a failed EXPECT_TRUE shows both types and both values
    // instead of a bare false.
    if (same_value(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << type_name(pref_type(got)) << " " << describe(got)
                                         << ", want " << type_name(pref_type(want)) << " " << describe(want);
}

// Covers all 25 pairs. With an int stored, get_int gives -7, and the other four getters give their
// own default without converting the number.
TEST(PrefStoreTypes, GetOfAnotherTypeReadsLikeAnAbsentKey) {
    for (PrefType stored : kTypes) {
        for (PrefType read : kTypes) {
            SCOPED_TRACE(std::string("stored ") + std::string(type_name(stored)) + ", read " +
                         std::string(type_name(read)));
            PrefStore s;
            set_typed(s, "K", sample(stored));
            EXPECT_TRUE(same(get_typed(s, "K", read), stored == read ? sample(stored) : default_of(read)));
            // Checked after the mismatched read, so it also shows that reading with the wrong type
            // neither removes nor retypes the entry.
            EXPECT_TRUE(s.has_key("K"));
            EXPECT_EQ(s.type_of("K"), stored);
            EXPECT_TRUE(same(get_typed(s, "absent", read), default_of(read)));
        }
    }
}

TEST(PrefStoreTypes, OverwritingWithAnotherTypeKeepsOnlyTheNewOne) {
    for (PrefType first : kTypes) {
        for (PrefType second : kTypes) {
            SCOPED_TRACE(std::string(type_name(first)) + " then " + std::string(type_name(second)));
            PrefStore s;
            set_typed(s, "K", sample(first));
            set_typed(s, "K", sample(second));
            EXPECT_EQ(s.type_of("K"), second);
            EXPECT_TRUE(same(get_typed(s, "K", second), sample(second)));
            // When both types are the same, the old value's type is also the new one, and the
            // default would be the wrong expectation.
            if (first != second) {
                EXPECT_TRUE(same(get_typed(s, "K", first), default_of(first)));
            }
            // A key holds a single value, not one for each type, so the second write replaces the
            // first instead of adding an entry.
            EXPECT_EQ(s.size(), 1u);
        }
    }
}

// Walks each type through default stored, deleted, deleted again and stored anew. The last step
// makes sure that a deletion leaves nothing behind that hides a later value.
TEST(PrefStoreTypes, StoredDefaultIsPresentAndDeleteMakesItAbsent) {
    for (PrefType t : kTypes) {
        SCOPED_TRACE(type_name(t));
        PrefStore s;
        set_typed(s, "K", default_of(t));
        EXPECT_TRUE(s.has_key("K"));  // a stored 0 or empty text is not the same as no value
        EXPECT_EQ(s.type_of("K"), t);

        s.delete_key("K");
        EXPECT_FALSE(s.has_key("K"));
        EXPECT_EQ(s.type_of("K"), std::nullopt);
        // After the deletion every getter must give its default, not just the one for the type
        // that was stored.
        for (PrefType read : kTypes) EXPECT_TRUE(same(get_typed(s, "K", read), default_of(read)));
        s.delete_key("K");  // deleting an absent key is harmless
        EXPECT_EQ(s.size(), 0u);

        set_typed(s, "K", sample(t));
        EXPECT_TRUE(same(get_typed(s, "K", t), sample(t)));
    }
}

// The two special floats are compared by their bits. With == a negative zero equals a positive
// one, and a NaN does not equal even itself.
TEST(PrefStoreTypes, ExtremeValuesAreKeptExactly) {
    PrefStore s;
    s.set_int("imin", std::numeric_limits<std::int32_t>::min());
    s.set_int("imax", std::numeric_limits<std::int32_t>::max());
    s.set_long("lmin", std::numeric_limits<std::int64_t>::min());
    s.set_long("lmax", std::numeric_limits<std::int64_t>::max());
    s.set_float("negzero", -0.0f);
    // A NaN with extra low bits set, so that replacing it with the standard NaN would be noticed.
    s.set_float("nan", std::bit_cast<float>(std::uint32_t{0x7fc12345}));
    EXPECT_EQ(s.get_int("imin"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s.get_int("imax"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(s.get_long("lmin"), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(s.get_long("lmax"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.get_float("negzero")), 0x80000000u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(s.get_float("nan")), 0x7fc12345u);
}

// Keys are plain byte strings with no escaping or normalising. The explicit lengths matter:
// without them the constructor stops at the zero byte, and "a\0" would be the same key as "a".
TEST(PrefStoreKeys, AnyBytesMakeADistinctKey) {
    const std::vector<std::string> keys = {"",
                                           "a",
                                           std::string("a\0", 2),
                                           std::string("a\0b", 3),
                                           "A",
                                           "'",
                                           "\"",
                                           "x'); DROP TABLE prefs; --",
                                           "\xff\xfe",
                                           "clé",
                                           std::string(5000, 'k')};
    PrefStore s;
    // Counts from 1, because 0 is also what a lost key would read as.
    for (std::size_t i = 0; i < keys.size(); ++i) s.set_int(keys[i], static_cast<std::int32_t>(i) + 1);
    ASSERT_EQ(s.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(s.get_int(keys[i]), static_cast<std::int32_t>(i) + 1) << "key #" << i;
    }
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    // keys() lists in byte order. std::string compares bytes as unsigned, so the empty key comes
    // first and "\xff\xfe" last.
    EXPECT_EQ(s.keys(), sorted);
}

// What a fake backend saw, and how it behaves: refusing writes like a full disk, or refusing commits.
struct FakeDisk {
    // One attempt to change a key. It is recorded whether or not the disk accepts it.
    struct Call {
        std::string key;
        std::optional<PrefValue> value;  // nothing for an erase
    };
    std::vector<Call> calls;  // writes and erases in order, inside a transaction or not
    // Makes writes and erases return false until it is reset; begin is not affected.
    bool refuse = false;
    bool refuse_commit = false;
    // Counts transactions started, including those whose commit is refused later. Together with
    // committed it shows whether a change went through a transaction at all.
    int begun = 0;
    int committed = 0;  // commits that succeeded
};

// Records into a FakeDisk that the test owns. The store takes ownership of the backend, so the
// test keeps its view of the calls, and its switches for refusing, in the separate disk object,
// which must outlive the store.
class FakeBackend final : public PrefBackend {
public:
    FakeBackend(FakeDisk& disk, std::vector<PrefEntry> initial) : disk_(disk), initial_(std::move(initial)) {}

    // Moves the initial entries out, so it is good for one call; a later one cannot rely on
    // getting them again.
    std::vector<PrefEntry> load() override { return std::move(initial_); }
    bool write(std::string_view key, const PrefValue& value) override {
        // Recorded before the answer, so the tests count attempts, refused ones included. The key
        // is copied because a string_view may not outlive the call.
        disk_.calls.push_back({std::string(key), value});
        return !disk_.refuse;
    }
    bool erase(std::string_view key) override {
        disk_.calls.push_back({std::string(key), std::nullopt});
        return !disk_.refuse;
    }
    bool begin() override {
        ++disk_.begun;
        // A transaction can be started even on a refusing disk, so failures show up at the write
        // or at the commit.
        return true;
    }
    bool commit() override {
        if (disk_.refuse_commit) return false;
        ++disk_.committed;
        return true;
    }

private:
    FakeDisk& disk_;
    std::vector<PrefEntry> initial_;
};

// Member order matters. disk is declared before store, so it exists when the backend takes its
// reference, and it is destroyed after the store, whose destructor may still write an open batch
// to it.
struct BackedStore {
    FakeDisk disk;
    // calls and refuse are short names for members of disk, not copies, so clearing or setting
    // them acts on what the backend sees.
    std::vector<FakeDisk::Call>& calls = disk.calls;
    bool& refuse = disk.refuse;
    PrefStore store;

    explicit BackedStore(std::vector<PrefEntry> initial = {})
        : store(std::make_unique<FakeBackend>(disk, std::move(initial))) {}
};

TEST(PrefStoreBackend, StartsWithWhatTheBackendHolds) {
    BackedStore b({{"V1000", std::string("123")}, {"V0011", std::int32_t{4}}});
    EXPECT_EQ(b.store.get_string("V1000"), "123");
    EXPECT_EQ(b.store.get_int("V0011"), 4);
    // Loading must not write the loaded entries straight back.
    EXPECT_TRUE(b.calls.empty());
}

// Nine changes lead to six calls: A as int, A as long, F twice, S written, S erased. Sameness is
// judged by type and exact bits, not by ==.
TEST(PrefStoreBackend, ForwardsEveryChangeButNotARewriteOfTheSameValue) {
    BackedStore b;
    b.store.set_int("A", 1);
    b.store.set_int("A", 1);   // unchanged
    b.store.set_long("A", 1);  // same number, another type: a change
    // Forwarded although 0 is also what an absent float reads as, because storing a default makes
    // the key present.
    b.store.set_float("F", 0.0f);
    b.store.set_float("F", -0.0f);  // different bits: a change
    b.store.set_string("S", "x");
    b.store.set_string("S", "x");  // unchanged
    b.store.delete_key("S");
    b.store.delete_key("S");  // already gone
    ASSERT_EQ(b.calls.size(), 6u);
    EXPECT_EQ(b.calls[0].key, "A");
    EXPECT_TRUE(same(*b.calls[0].value, std::int32_t{1}));
    EXPECT_TRUE(same(*b.calls[1].value, std::int64_t{1}));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(*b.calls[3].value)), 0x80000000u);
    EXPECT_TRUE(same(*b.calls[4].value, std::string("x")));
    EXPECT_EQ(b.calls[5].key, "S");
    EXPECT_FALSE(b.calls[5].value.has_value());
}

// A refused change stays in memory and its key is remembered as unsaved. The next write that
// succeeds then takes the remembered keys along.
TEST(PrefStoreBackend, RefusedWritesKeepTheValueAndAreSavedOnceTheDiskWorks) {
    BackedStore b;
    b.store.set_int("gone", 1);
    b.refuse = true;
    b.store.set_int("A", 5);
    b.store.set_string("B", "five");
    b.store.delete_key("gone");
    EXPECT_EQ(b.store.get_int("A"), 5);  // the game goes on with the value
    EXPECT_EQ(b.store.get_string("B"), "five");
    EXPECT_FALSE(b.store.has_key("gone"));
    // A, B and gone. A refused erase counts too, otherwise the deleted key would come back at the
    // next load.
    EXPECT_EQ(b.store.unsaved_count(), 3u);

    // Rewriting the same value is normally skipped, but an unsaved one is tried again.
    b.calls.clear();
    b.store.set_int("A", 5);
    // Still refused, so the attempt ends with A, and the other unsaved keys are not tried on this
    // disk.
    EXPECT_EQ(b.calls.size(), 1u);

    b.refuse = false;
    b.calls.clear();
    b.store.set_int("C", 1);
    EXPECT_EQ(b.store.unsaved_count(), 0u);
    // C, then the three unsaved keys with their current state.
    ASSERT_EQ(b.calls.size(), 4u);
    // The loop looks keys up by name, because the order in which the unsaved ones are sent is left
    // open. The flag proves that the erase was among them.
    bool saw_gone_erase = false;
    for (const auto& c : b.calls) {
        if (c.key == "A") {
            EXPECT_TRUE(same(*c.value, std::int32_t{5}));
        }
        if (c.key == "B") {
            EXPECT_TRUE(same(*c.value, std::string("five")));
        }
        if (c.key == "gone") saw_gone_erase = !c.value.has_value();
    }
    EXPECT_TRUE(saw_gone_erase);
}

// The last call for each key, as the disk would hold it.
std::map<std::string, std::optional<PrefValue>> last_calls(const std::vector<FakeDisk::Call>& calls) {
    std::map<std::string, std::optional<PrefValue>> out;
    // Later calls overwrite earlier ones. An empty value means the key was erased, while a key
    // without any call is missing from the map, so at() throws for it.
    for (const auto& c : calls) out[c.key] = c.value;
    return out;
}

// The batch remembers which keys changed and sends their state at the commit. A is set to 1 and
// then 2 and goes once as 2; BACK is set, deleted and set again and goes once as 6.
TEST(PrefStoreBatch, ChangesWaitForTheCommitAndGoOnceEachInOneTransaction) {
    BackedStore b({{"OLD", std::int32_t{1}}, {"GONE", std::int32_t{2}}});
    b.store.begin_batch();
    b.store.set_int("A", 1);
    b.store.set_int("A", 2);
    b.store.set_string("S", "x");
    b.store.delete_key("S");  // made and undone in one frame: only the erase goes
    b.store.delete_key("GONE");
    b.store.set_int("OLD", 1);  // unchanged
    b.store.set_int("BACK", 5);
    b.store.delete_key("BACK");
    b.store.set_int("BACK", 6);
    EXPECT_EQ(b.store.get_int("A"), 2);  // reads see the batch at once
    EXPECT_FALSE(b.store.has_key("GONE"));
    EXPECT_TRUE(b.calls.empty());
    // Changes waiting for the commit are not failures, so they do not count as unsaved.
    EXPECT_EQ(b.store.unsaved_count(), 0u);

    EXPECT_TRUE(b.store.commit());
    EXPECT_FALSE(b.store.batch_open());
    EXPECT_EQ(b.disk.begun, 1);
    EXPECT_EQ(b.disk.committed, 1);
    // A, S, GONE and BACK. OLD was rewritten with the value it already had, so it is not among
    // them.
    ASSERT_EQ(b.calls.size(), 4u);  // each changed key once, with its state at the commit
    const auto saved = last_calls(b.calls);
    EXPECT_TRUE(same(*saved.at("A"), std::int32_t{2}));
    EXPECT_FALSE(saved.at("S").has_value());
    EXPECT_FALSE(saved.at("GONE").has_value());
    EXPECT_TRUE(same(*saved.at("BACK"), std::int32_t{6}));

    // After the commit a change is saved at once again, on its own.
    b.calls.clear();
    b.store.set_int("A", 3);
    EXPECT_EQ(b.calls.size(), 1u);
    EXPECT_EQ(b.disk.begun, 1);
    // A frame that changed nothing costs the backend nothing.
    b.store.begin_batch();
    b.store.set_int("A", 3);
    EXPECT_TRUE(b.store.commit());
    EXPECT_EQ(b.calls.size(), 1u);
    // An empty batch commits successfully without even starting a transaction.
    EXPECT_EQ(b.disk.begun, 1);
}

// Follows two keys through a refused commit, an idle frame and a frame that succeeds, then repeats
// the failure and recovers with retry_unsaved.
TEST(PrefStoreBatch, RefusedCommitLeavesTheFramesKeysUnsavedAndALaterCommitSavesThem) {
    BackedStore b;
    b.disk.refuse_commit = true;
    b.store.begin_batch();
    b.store.set_int("A", 1);
    b.store.set_string("B", "two");
    EXPECT_FALSE(b.store.commit());
    // The fake accepted both writes, but without the commit they do not count as saved, so both
    // keys are kept for another attempt.
    EXPECT_EQ(b.store.unsaved_count(), 2u);
    EXPECT_EQ(b.store.get_int("A"), 1);  // the game goes on with the values

    // A frame without changes does not ask the refusing disk again.
    b.calls.clear();
    b.store.begin_batch();
    // Returns false with nothing new to save, because A and B are still unsaved. A true result
    // therefore means that nothing is left over.
    EXPECT_FALSE(b.store.commit());
    EXPECT_TRUE(b.calls.empty());

    // The next frame with a change saves it together with the unsaved keys, at their latest state.
    b.disk.refuse_commit = false;
    b.store.begin_batch();
    b.store.set_string("B", "three");
    b.store.set_int("C", 4);
    EXPECT_TRUE(b.store.commit());
    EXPECT_EQ(b.store.unsaved_count(), 0u);
    EXPECT_EQ(b.disk.committed, 1);
    // A from the failed frame, B once with its newer text, and C. The old "two" for B is not sent
    // again.
    ASSERT_EQ(b.calls.size(), 3u);
    const auto saved = last_calls(b.calls);
    EXPECT_TRUE(same(*saved.at("A"), std::int32_t{1}));
    EXPECT_TRUE(same(*saved.at("B"), std::string("three")));
    EXPECT_TRUE(same(*saved.at("C"), std::int32_t{4}));

    // Or retry_unsaved, without a change.
    b.disk.refuse_commit = true;
    b.store.begin_batch();
    b.store.set_int("A", 5);
    b.store.set_int("D", 6);
    EXPECT_FALSE(b.store.commit());
    b.disk.refuse_commit = false;
    // Returns how many keys are still unsaved afterwards, so 0 means that A and D both went
    // through.
    EXPECT_EQ(b.store.retry_unsaved(), 0u);
}

TEST(PrefStoreBatch, RefusedWriteInABatchKeepsItAndTheRestUnsaved) {
    BackedStore b;
    b.refuse = true;
    b.store.begin_batch();
    b.store.set_int("A", 1);
    b.store.set_int("B", 2);
    EXPECT_FALSE(b.store.commit());
    EXPECT_EQ(b.calls.size(), 1u);  // the first refusal ends the attempt
    // B was not even attempted after A or it was refused first, yet both count as unsaved; ending
    // early must not lose the rest of the batch.
    EXPECT_EQ(b.store.unsaved_count(), 2u);
    b.refuse = false;
    EXPECT_EQ(b.store.retry_unsaved(), 0u);
}

// Neither destroying a store nor assigning over it may drop an open batch. The inner scope ends
// the first store before its disk is checked.
TEST(PrefStoreBatch, AStoreThatGoesWithABatchOpenSavesIt) {
    FakeDisk disk;
    {
        PrefStore s(std::make_unique<FakeBackend>(disk, std::vector<PrefEntry>{}));
        s.begin_batch();
        s.set_int("A", 1);
    }
    ASSERT_EQ(disk.calls.size(), 1u);
    EXPECT_EQ(disk.calls[0].key, "A");

    // Replacing a store mid-batch saves the old one's changes first.
    FakeDisk other;
    BackedStore b;
    b.store.begin_batch();
    b.store.set_int("B", 2);
    // The old store's change has to go to its own backend, which records into b.disk, and not to
    // the incoming one that records into other. Afterwards the store has the new one's state, with
    // no batch open.
    b.store = PrefStore(std::make_unique<FakeBackend>(other, std::vector<PrefEntry>{}));
    ASSERT_EQ(b.calls.size(), 1u);
    EXPECT_EQ(b.calls[0].key, "B");
    EXPECT_FALSE(b.store.batch_open());
}

}  // namespace
}  // namespace zel
