// The player store: every saved setting and counter of the game, typed per key, kept in memory and
// handed to a persistence backend: at once, or, while a batch is open (the session opens one for every
// frame), all of a batch's changes together when it is committed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "state/pref_key.h"

namespace zel {

// One stored value. The alternatives are in the order of PrefType, so index() converts to it.
using PrefValue = std::variant<std::int32_t, float, std::int64_t, std::string, bool>;

PrefType pref_type(const PrefValue& v);
std::string_view type_name(PrefType t);  // "int", "float", "long", "string", "bool"

// Same type and same value; floats compare by their bits so 0.0 and -0.0 (and NaNs) stay distinct.
bool same_value(const PrefValue& a, const PrefValue& b);

struct PrefEntry {
    std::string key;
    PrefValue value;
};

// Where the store's values live between runs. Calls come from the main thread only.
class PrefBackend {
public:
    virtual ~PrefBackend() = default;
    // Everything stored so far; called once, when the store is built.
    virtual std::vector<PrefEntry> load() = 0;
    // Both return false when the change did not reach the disk (the backend reports why). Between
    // begin() and commit(), false means the change will not be part of the commit.
    virtual bool write(std::string_view key, const PrefValue& value) = 0;
    virtual bool erase(std::string_view key) = 0;
    // Why the last call that returned false failed, in a few words; empty if unknown.
    virtual std::string last_failure() const { return {}; }
    // A transaction: the writes and erases between the two reach the disk together when commit()
    // returns true, and none of them when it returns false (the backend reports why). A backend that
    // saves every change at once needs neither; begin() false means none can start, nothing is written.
    virtual bool begin() { return true; }
    virtual bool commit() { return true; }
};

class PrefStore {
public:
    // A store kept in memory only.
    PrefStore();
    // A store that starts with what the backend holds and forwards every change to it.
    explicit PrefStore(std::unique_ptr<PrefBackend> backend);
    PrefStore(PrefStore&&) noexcept;
    // Both commit what an open batch still holds first.
    PrefStore& operator=(PrefStore&&) noexcept;
    ~PrefStore();

    // Outside a batch every change is saved before the call returns, so a store used without frames
    // (a tool, a test, a driver command) is as durable as its backend. While a batch is open, changes
    // stay in memory (reads see them at once) and commit() hands them to the backend in one
    // transaction, however many there are: the session opens a batch before every frame and commits it
    // after the frame's end-of-frame work, so a kill loses at most the frame in progress.
    void begin_batch() { batch_open_ = true; }
    bool batch_open() const { return batch_open_; }
    // Closes the batch and saves its changes, with every earlier unsaved key, in one transaction.
    // Returns true when nothing is left unsaved. A failed commit leaves its keys unsaved (see below).
    bool commit();

    // The game's own keys (state/keys.h): each read and written with the type it is kept with.
    template <typename T>
    T get(const PrefKey<T>& key) const {
        return get_as<T>(find(key.name()));
    }
    template <typename T, PrefValueFor<T> V>
    void set(const PrefKey<T>& key, V&& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            set_string(key.name(), std::string_view(value));
        } else {
            set_value(key.name(), PrefValue(T{static_cast<V&&>(value)}));
        }
    }
    template <typename T>
    bool has(const PrefKey<T>& key) const {
        return has_key(key.name());
    }
    template <typename T>
    void erase(const PrefKey<T>& key) {
        delete_key(key.name());
    }
    // Adds delta to a counter, stopping at the type's limits instead of overflowing; an absent key or
    // one stored with another type counts from 0. Returns the new value.
    std::int32_t add_saturating(const IntKey& key, std::int32_t delta);
    std::int64_t add_saturating(const LongKey& key, std::int64_t delta);

    // Any key by name, for what really is arbitrary: the server restore, the driver's commands and
    // diagnostics. A get of a type other than the one last stored under the key gives that type's
    // default, exactly like an absent key: 0, 0.0, empty text, false.
    std::int32_t get_int(std::string_view key) const;
    float get_float(std::string_view key) const;
    std::int64_t get_long(std::string_view key) const;
    std::string get_string(std::string_view key) const;
    bool get_bool(std::string_view key) const;

    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);
    void set_long(std::string_view key, std::int64_t value);
    void set_string(std::string_view key, std::string_view value);
    void set_bool(std::string_view key, bool value);
    void set_value(std::string_view key, PrefValue value);

    bool has_key(std::string_view key) const;
    void delete_key(std::string_view key);
    std::optional<PrefType> type_of(std::string_view key) const;
    // The stored value, or null. The pointer is only good until the next change to the store.
    const PrefValue* find(std::string_view key) const;

    // Every key, sorted bytewise (for diagnostic dumps).
    std::vector<std::string> keys() const;
    std::size_t size() const { return values_.size(); }

    bool persistent() const { return backend_ != nullptr; }
    // Keys whose last change the backend could not save yet (a change waiting in an open batch is not
    // one). They are saved again with the next change or batch the store saves, or when retry_unsaved
    // is called; the in-memory value stays meanwhile.
    std::size_t unsaved_count() const { return unsaved_.size(); }
    // Tries to save every unsaved key again; returns how many are still unsaved.
    std::size_t retry_unsaved();
    // How many times so far the backend refused a change (first tries and retries alike), so a caller
    // can tell whether what it just did was saved; and the backend's reason for the latest refusal.
    std::uint64_t refused_saves() const { return refused_saves_; }
    std::string last_refusal() const { return backend_ ? backend_->last_failure() : std::string(); }

private:
    template <typename T>
    static T get_as(const PrefValue* v) {
        if (v == nullptr) return T{};
        const T* t = std::get_if<T>(v);
        return t != nullptr ? *t : T{};
    }

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Map = std::unordered_map<std::string, PrefValue, KeyHash, std::equal_to<>>;

    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    // Marks a change of `key` for the backend; saves it at once outside a batch.
    void changed(std::string_view key);
    // Writes the pending keys, then the unsaved ones, in one transaction; returns how many are left
    // unsaved.
    std::size_t save_changes();

    Map values_;
    std::unique_ptr<PrefBackend> backend_;
    KeySet pending_;                         // changed since the last save, not yet handed to the backend
    KeySet unsaved_;                         // handed to the backend, which could not save them
    std::vector<const std::string*> order_;  // save_changes' list, kept for its capacity
    std::uint64_t refused_saves_ = 0;
    bool batch_open_ = false;
};

}  // namespace zel
