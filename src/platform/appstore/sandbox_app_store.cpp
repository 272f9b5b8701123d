/*
 * Keeps purchases as entries in a ledger that move from in flight, perhaps through pending, to
 * paid, and leave it when the game completes them. purchase() adds the entry, the steering calls
 * or tick() decide its fate, and the listener hears the result. Each change to an entry is saved
 * before the listener is told, so what the game learned is already in the ledger file, if there is
 * one. Nothing can be bought until initialise() has succeeded, and only one purchase can be open
 * at a time.
 */
#include "platform/appstore/sandbox_app_store.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log.h"

namespace zel {
namespace {

// The numbers follow the order of State: 0 InFlight, 1 Pending, 2 Paid. The words also go into the
// ledger file and load() compares against them, so changing one here means changing it there.
const char* state_name(int s) {
    switch (s) {
        case 0:
            return "in-flight";
        case 1:
            return "pending";
        default:
            return "paid";
    }
}

}  // namespace

SandboxAppStore::SandboxAppStore(std::string ledger_path) : path_(std::move(ledger_path)) {
    load();
}

void SandboxAppStore::load() {
    if (path_.empty()) return;
    std::ifstream in(path_);
    if (!in) return;  // no ledger yet
    // With exceptions off, bad JSON gives a discarded value that fails is_object() below, so a
    // damaged ledger is logged instead of throwing.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("purchases") || !j["purchases"].is_array()) {
        log_line("app store sandbox: the ledger " + path_ + " does not read; starting an empty one");
        return;
    }
    // Carried over between runs so that ids are not reused: if SBX.3 was dropped as in flight and
    // next_id is 4, the next purchase is SBX.4.
    next_id_ = j.value("next_id", std::uint64_t{1});
    for (const auto& p : j["purchases"]) {
        // A missing key yields null, which is not a string, so an entry without a product or a
        // transaction id is skipped and the rest still load.
        if (!p.is_object() || !p.value("product", nlohmann::json()).is_string() ||
            !p.value("transaction", nlohmann::json()).is_string())
            continue;
        Entry e;
        e.t.product_id = p["product"].get<std::string>();
        e.t.transaction_id = p["transaction"].get<std::string>();
        e.t.receipt = p.value("receipt", std::string());
        const std::string state = p.value("state", std::string("paid"));
        // A purchase screen open when the game went away was never paid: the store forgets it. A
        // pending payment goes on without the game and may still be confirmed.
        if (state == "in-flight") continue;
        e.state = state == "pending" ? State::Pending : State::Paid;
        ledger_.push_back(std::move(e));
    }
}

void SandboxAppStore::save() const {
    if (path_.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& e : ledger_) {
        list.push_back({{"product", e.t.product_id},
                        {"transaction", e.t.transaction_id},
                        {"receipt", e.t.receipt},
                        {"state", state_name(static_cast<int>(e.state))}});
    }
    const nlohmann::json j = {{"next_id", next_id_}, {"purchases", list}};
    // Written beside the ledger and then renamed over it, so a failed write leaves the previous
    // ledger as it was.
    const std::string tmp = path_ + ".tmp";
    {
        // The inner block closes the stream, flushing it, before the rename.
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump(1);
        if (!out) {
            log_line("app store sandbox: cannot write " + tmp);
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path_, ec);
    if (ec) log_line("app store sandbox: cannot replace " + path_ + ": " + ec.message());
}

std::string SandboxAppStore::new_transaction_id() {
    std::ostringstream id;
    id << "SBX." << next_id_++;
    return id.str();
}

void SandboxAppStore::initialise(const std::vector<std::string>& product_ids, AppStoreListener& listener) {
    listener_ = &listener;
    products_ = product_ids;
    if (down_) {
        ready_ = false;
        listener.on_store_unavailable("the sandbox store is down");
        return;
    }
    ready_ = true;
    // Readiness is announced first, so the game hears that the store is up before paid purchases
    // from an earlier run arrive.
    listener.on_store_ready();
    redeliver();
}

void SandboxAppStore::stop_listening(AppStoreListener& listener) {
    // A listener that has since been replaced must not disconnect its successor.
    if (listener_ == &listener) listener_ = nullptr;
}

bool SandboxAppStore::available(const std::string& product_id) const {
    return ready_ && std::find(products_.begin(), products_.end(), product_id) != products_.end();
}

void SandboxAppStore::tick() {
    const Entry* e = open_entry();
    // A pending purchase does not count down; it waits for confirm(), cancel() or fail().
    if (auto_frames_ <= 0 || !e || e->state != State::InFlight) {
        in_flight_frames_ = 0;
        return;
    }
    // With auto_frames_ at 3, two ticks only count and the third confirms.
    if (++in_flight_frames_ >= auto_frames_) {
        in_flight_frames_ = 0;
        confirm();
    }
}

// Finds the first entry not yet paid. The pointer goes into ledger_, so it must not be used after
// an entry is added or erased.
SandboxAppStore::Entry* SandboxAppStore::open_entry() {
    for (Entry& e : ledger_) {
        if (e.state != State::Paid) return &e;
    }
    return nullptr;
}

bool SandboxAppStore::purchase(const std::string& product_id) {
    // True means only that the purchase has started; the outcome comes later through the listener.
    if (!available(product_id) || open_entry()) return false;
    Entry e;
    e.t.product_id = product_id;
    e.t.transaction_id = new_transaction_id();
    e.t.receipt = "sandbox:" + e.t.transaction_id + ":" + product_id;
    ledger_.push_back(std::move(e));
    save();
    return true;
}

void SandboxAppStore::complete(const std::string& transaction_id) {
    const auto it = std::find_if(ledger_.begin(), ledger_.end(), [&](const Entry& e) {
        // Only a paid entry can be completed. An unknown id, an open purchase or a second call
        // changes nothing and is not counted.
        return e.t.transaction_id == transaction_id && e.state == State::Paid;
    });
    if (it == ledger_.end()) return;
    ledger_.erase(it);
    ++completed_;
    save();
}

bool SandboxAppStore::restore() {
    if (!ready_) return false;
    redeliver();
    return true;
}

std::string SandboxAppStore::confirm() {
    Entry* e = open_entry();
    if (!e) return "no purchase in flight";
    e->state = State::Paid;
    // Copied because the listener may call complete() at once, which erases the entry while its
    // details are still needed for the answer.
    const StoreTransaction t = e->t;
    save();  // paid: from here the store delivers it until it is completed
    if (listener_) listener_->on_purchase_confirmed(t);
    return "confirmed " + t.product_id + " " + t.transaction_id;
}

std::string SandboxAppStore::cancel() {
    Entry* e = open_entry();
    if (!e) return "no purchase in flight";
    const std::string product = e->t.product_id;
    // The pointer's distance from the start of the vector gives the iterator to erase; the product
    // name was copied above because the entry is gone afterwards.
    ledger_.erase(ledger_.begin() + (e - ledger_.data()));
    save();
    if (listener_) listener_->on_purchase_failed(product, "cancelled");
    return "cancelled " + product;
}

// Takes the same path as cancel(), for in-flight and pending purchases alike; only the reason
// given to the listener differs.
std::string SandboxAppStore::fail() {
    Entry* e = open_entry();
    if (!e) return "no purchase in flight";
    const std::string product = e->t.product_id;
    ledger_.erase(ledger_.begin() + (e - ledger_.data()));
    save();
    if (listener_) listener_->on_purchase_failed(product, "payment declined");
    return "failed " + product;
}

std::string SandboxAppStore::hold() {
    Entry* e = open_entry();
    // Holding works once: a purchase already pending gets the same answer as none at all.
    if (!e || e->state == State::Pending) return "no purchase in flight";
    e->state = State::Pending;
    const std::string product = e->t.product_id;
    save();
    if (listener_) listener_->on_purchase_pending(product);
    return "pending " + product;
}

std::string SandboxAppStore::redeliver() {
    // Works on a copy, since a listener that completes a purchase in its callback shortens ledger_
    // during the loop.
    const std::vector<StoreTransaction> paid = unconsumed();
    for (const StoreTransaction& t : paid) {
        if (listener_) listener_->on_purchase_confirmed(t);
    }
    return "delivered " + std::to_string(paid.size());
}

std::string SandboxAppStore::in_flight() const {
    for (const Entry& e : ledger_) {
        if (e.state != State::Paid) return e.t.product_id + " " + state_name(static_cast<int>(e.state));
    }
    return "none";
}

std::vector<StoreTransaction> SandboxAppStore::unconsumed() const {
    std::vector<StoreTransaction> out;
    for (const Entry& e : ledger_) {
        if (e.state == State::Paid) out.push_back(e.t);
    }
    return out;
}

}  // namespace zel
