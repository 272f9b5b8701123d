// The player store: typed values in memory, every change forwarded to the backend.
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
PrefStore& PrefStore::operator=(PrefStore&&) noexcept = default;
PrefStore::~PrefStore() = default;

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
            save(key, &it->second);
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
    save(key, &it->second);
}

void PrefStore::delete_key(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    save(key, nullptr);
}

void PrefStore::save(std::string_view key, const PrefValue* value) {
    if (!backend_) return;
    const bool ok = value != nullptr ? backend_->write(key, *value) : backend_->erase(key);
    if (!ok) {
        ++refused_saves_;
        if (!unsaved_.contains(key)) unsaved_.emplace(key);
        return;
    }
    if (!unsaved_.empty()) {
        auto u = unsaved_.find(key);
        if (u != unsaved_.end()) unsaved_.erase(u);
        retry_unsaved();
    }
}

std::size_t PrefStore::retry_unsaved() {
    if (!backend_) return 0;
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        const PrefValue* v = find(*it);
        const bool ok = v != nullptr ? backend_->write(*it, *v) : backend_->erase(*it);
        if (!ok) {
            ++refused_saves_;
            break;  // the disk still refuses; try again after a later change
        }
        it = unsaved_.erase(it);
    }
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
