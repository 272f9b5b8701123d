// The player store: typed values in memory, every change forwarded to the backend (a batch's together).
#include "state/pref_store.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace zel {

PrefType pref_type(const PrefValue& v) {
    return static_cast<PrefType>(v.index());
}

std::string_view type_name(PrefType t) {
    switch (t) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::Long:
            return "long";
        case PrefType::String:
            return "string";
        case PrefType::Bool:
            return "bool";
    }
    return "?";
}

bool same_value(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

PrefStore::PrefStore() = default;

PrefStore::PrefStore(std::unique_ptr<PrefBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) return;
    std::vector<PrefEntry> entries = backend_->load();
    values_.reserve(entries.size());
    for (PrefEntry& e : entries) values_.insert_or_assign(std::move(e.key), std::move(e.value));
}

PrefStore::PrefStore(PrefStore&&) noexcept = default;

PrefStore& PrefStore::operator=(PrefStore&& other) noexcept {
    if (this == &other) return *this;
    if (!pending_.empty()) save_changes();
    values_ = std::move(other.values_);
    backend_ = std::move(other.backend_);
    pending_ = std::move(other.pending_);
    unsaved_ = std::move(other.unsaved_);
    refused_saves_ = other.refused_saves_;
    batch_open_ = std::exchange(other.batch_open_, false);
    return *this;
}

PrefStore::~PrefStore() {
    // A store that goes while a batch is open (the game quitting mid-frame) still saves it.
    if (!pending_.empty()) save_changes();
}

const PrefValue* PrefStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t PrefStore::get_int(std::string_view key) const {
    return get_as<std::int32_t>(find(key));
}
float PrefStore::get_float(std::string_view key) const {
    return get_as<float>(find(key));
}
std::int64_t PrefStore::get_long(std::string_view key) const {
    return get_as<std::int64_t>(find(key));
}
std::string PrefStore::get_string(std::string_view key) const {
    return get_as<std::string>(find(key));
}
bool PrefStore::get_bool(std::string_view key) const {
    return get_as<bool>(find(key));
}

namespace {

template <typename N>
N saturating_sum(N a, N b) {
    N sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<N>::max() : std::numeric_limits<N>::min();
}

}  // namespace

std::int32_t PrefStore::add_saturating(const IntKey& key, std::int32_t delta) {
    const std::int32_t after = saturating_sum(get(key), delta);
    set(key, after);
    return after;
}

std::int64_t PrefStore::add_saturating(const LongKey& key, std::int64_t delta) {
    const std::int64_t after = saturating_sum(get(key), delta);
    set(key, after);
    return after;
}

bool PrefStore::has_key(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::optional<PrefType> PrefStore::type_of(std::string_view key) const {
    const PrefValue* v = find(key);
    if (v == nullptr) return std::nullopt;
    return pref_type(*v);
}

void PrefStore::set_int(std::string_view key, std::int32_t value) {
    set_value(key, PrefValue(value));
}
void PrefStore::set_float(std::string_view key, float value) {
    set_value(key, PrefValue(value));
}
void PrefStore::set_long(std::string_view key, std::int64_t value) {
    set_value(key, PrefValue(value));
}
void PrefStore::set_bool(std::string_view key, bool value) {
    set_value(key, PrefValue(value));
}

void PrefStore::set_string(std::string_view key, std::string_view value) {
    // Overwriting a string in place keeps its buffer, so a frequently rewritten text does not allocate.
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (std::string* s = std::get_if<std::string>(&it->second)) {
            if (*s == value && !unsaved_.contains(key)) return;
            s->assign(value);
            changed(key);
            return;
        }
    }
    set_value(key, PrefValue(std::in_place_type<std::string>, value));
}

void PrefStore::set_value(std::string_view key, PrefValue value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        // The game rewrites many values every frame with what they already hold; those need no disk write.
        if (same_value(it->second, value) && !unsaved_.contains(key)) return;
        it->second = std::move(value);
    }
    changed(key);
}

void PrefStore::delete_key(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    changed(key);
}

void PrefStore::changed(std::string_view key) {
    if (!backend_) return;
    if (!pending_.contains(key)) pending_.emplace(key);
    if (!batch_open_) save_changes();
}

bool PrefStore::commit() {
    batch_open_ = false;
    // Unsaved keys alone wait for the next change: a full disk is not asked again every frame.
    if (pending_.empty()) return unsaved_.empty();
    return save_changes() == 0;
}

std::size_t PrefStore::retry_unsaved() {
    if (!backend_ || unsaved_.empty()) return unsaved_.size();
    return save_changes();
}

std::size_t PrefStore::save_changes() {
    // This batch's changes first: when the disk refuses the first of them, the older unsaved keys are
    // not tried at all.
    order_.clear();
    for (const std::string& k : pending_) order_.push_back(&k);
    for (const std::string& k : unsaved_) {
        if (!pending_.contains(k)) order_.push_back(&k);
    }
    // One change needs no transaction: the backend saves it on its own.
    const bool grouped = order_.size() > 1;
    std::size_t written = 0;
    if (!grouped || backend_->begin()) {
        for (const std::string* k : order_) {
            const PrefValue* v = find(*k);
            if (!(v != nullptr ? backend_->write(*k, *v) : backend_->erase(*k))) {
                ++refused_saves_;
                break;
            }
            ++written;
        }
        if (grouped && !backend_->commit()) {
            if (written == order_.size()) ++refused_saves_;  // a refused write was counted already
            written = 0;
        }
    } else {
        ++refused_saves_;
    }

    if (written == order_.size()) {
        pending_.clear();
        unsaved_.clear();
        return 0;
    }
    // The first `written` keys are on the disk; every other one is unsaved now.
    for (std::size_t i = 0; i < written; ++i) {
        const std::string& k = *order_[i];
        if (auto u = unsaved_.find(k); u != unsaved_.end() && &*u != &k) unsaved_.erase(u);
        if (auto p = pending_.find(k); p != pending_.end()) {
            pending_.erase(p);
        } else {
            unsaved_.erase(unsaved_.find(k));
        }
    }
    unsaved_.merge(pending_);
    pending_.clear();
    order_.clear();
    return unsaved_.size();
}

std::vector<std::string> PrefStore::keys() const {
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& kv : values_) out.push_back(kv.first);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace zel
