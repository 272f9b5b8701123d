// An app store of our own. A purchase started by the game waits in flight until someone - the driver,
// a test - answers for the player and the bank: confirm, cancel, fail, or leave it pending and confirm
// it later. Confirmed purchases stay on the ledger until the game completes them and are delivered
// again at every start (and on `redeliver`), as a real store does. With a ledger file the ledger
// outlives the process, so a game killed between a payment and its grant sees it again next run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/app_store.h"

namespace zel {

class SandboxAppStore : public AppStore {
public:
    // ledger_path empty: the ledger lives in memory only.
    explicit SandboxAppStore(std::string ledger_path = {});

    void initialise(const std::vector<std::string>& product_ids, AppStoreListener& listener) override;
    void stop_listening(AppStoreListener& listener) override;
    bool ready() const override { return ready_; }
    bool available(const std::string& product_id) const override;
    bool purchase(const std::string& product_id) override;
    void complete(const std::string& transaction_id) override;
    bool restore() override;

    // Steering, as the player and the bank. Each answers what happened, or an error text starting
    // with "no ".
    std::string confirm();    // the purchase in flight (or pending) is paid
    std::string cancel();     // the player backed out
    std::string fail();       // the payment was declined
    std::string hold();       // the payment is pending
    std::string redeliver();  // every paid purchase not completed is delivered again
    // Where nobody steers the store (a window), a purchase in flight is paid by itself after `frames`
    // calls of tick(); 0 leaves every answer to the steering calls above.
    void confirm_by_itself(int frames) { auto_frames_ = frames; }
    void tick();
    // The next initialise fails (the store is down) when true.
    void set_down(bool down) { down_ = down; }

    // "pack500 in-flight", "pack500 pending" or "none".
    std::string in_flight() const;
    // Paid purchases not completed yet.
    std::vector<StoreTransaction> unconsumed() const;
    int completed_count() const { return completed_; }

private:
    enum class State { InFlight, Pending, Paid };
    struct Entry {
        StoreTransaction t;
        State state = State::InFlight;
    };
    Entry* open_entry();
    void load();
    void save() const;
    std::string new_transaction_id();

    std::string path_;
    std::vector<Entry> ledger_;
    std::vector<std::string> products_;
    AppStoreListener* listener_ = nullptr;
    bool ready_ = false;
    bool down_ = false;
    int auto_frames_ = 0;
    int in_flight_frames_ = 0;
    std::uint64_t next_id_ = 1;
    int completed_ = 0;
};

}  // namespace zel
