// Push rewards on the device: a claim answer pays only a claim this device is waiting for and has not
// been paid, with the coins, the tickets and the mark written together; every other answer pays nothing.
#include "client/push_claim_book.h"

#include <gtest/gtest.h>

#include <string>

#include "client/answer_dispatcher.h"
#include "client/client_fakes.h"
#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

struct Device {
    PrefStore store;
    testing::RecordingHooks hooks;
    AnswerDispatcher d{store, hooks};
    Device() {
        d.set_push_claim([this](const std::string& claim, std::int64_t cash, std::int64_t tickets, bool pay) {
            PushClaimBook book(store);
            if (pay)
                book.pay(claim, cash, tickets);
            else
                book.drop(claim);
        });
    }
    PushClaimBook book() { return PushClaimBook(store); }
    void answer(const std::string& body, AnswerOf from = AnswerOf::PushClaim) { d.dispatch(body, from); }
};

const char* kPaid = R"({"PUSH_CASH":5000,"PUSH_TICKETS":2,"PUSH_CLAIM_OK":"c1"})";

TEST(PushClaimBook, AConfirmedClaimPaysOnceEvenWhenTheServerRepeatsItself) {
    Device dev;
    ASSERT_EQ(dev.book().ask("c1", "a1"), PushClaimBook::Asked::Queued);
    EXPECT_EQ(dev.book().ask("c1", "a2"), PushClaimBook::Asked::AlreadyWaiting);
    dev.answer(kPaid);
    EXPECT_EQ(read_balance(dev.store), 5000);
    EXPECT_EQ(dev.store.get(keys::V004), 2);
    EXPECT_TRUE(dev.book().waiting().empty());
    EXPECT_TRUE(dev.book().is_paid("c1"));
    // The same answer again (a replayed transfer), and the same notification opened again.
    dev.answer(kPaid);
    EXPECT_EQ(dev.book().ask("c1", "a3"), PushClaimBook::Asked::AlreadyPaid);
    dev.answer(kPaid);
    EXPECT_EQ(read_balance(dev.store), 5000);
    EXPECT_EQ(dev.store.get(keys::V004), 2);
}

TEST(PushClaimBook, AnswersThatMustNotPay) {
    struct Case {
        const char* why;
        const char* body;
        AnswerOf from;
        bool stays_waiting;
    };
    const Case cases[] = {
        {"paid before to another try", R"({"PUSH_CASH":5000,"PUSH_TICKETS":2,"PUSH_CLAIM_SEEN":"c1"})",
         AnswerOf::PushClaim, false},
        {"another claim than the one waiting", R"({"PUSH_CASH":5000,"PUSH_CLAIM_OK":"c9"})",
         AnswerOf::PushClaim, true},
        {"a claim key in another request's answer", kPaid, AnswerOf::Other, true},
        {"not a claim id", R"({"PUSH_CASH":5000,"PUSH_CLAIM_OK":"c1&x=1"})", AnswerOf::PushClaim, true},
        {"garbage", R"({"PUSH_CASH":)", AnswerOf::PushClaim, true},
    };
    for (const Case& c : cases) {
        Device dev;
        dev.book().ask("c1", "a1");
        dev.answer(c.body, c.from);
        EXPECT_EQ(read_balance(dev.store), 0) << c.why;
        EXPECT_EQ(dev.store.get(keys::V004), 0) << c.why;
        EXPECT_EQ(dev.book().waiting().size(), c.stays_waiting ? 1u : 0u) << c.why;
        EXPECT_FALSE(dev.book().is_paid("c1")) << c.why;
    }
}

TEST(PushClaimBook, BadAmountsPayNothingOfThemAndTheListsStayBounded) {
    Device dev;
    dev.book().ask("c1", "a1");
    // A negative amount is refused; the claim is still marked so it is not asked
    // again, and the good amount is paid.
    dev.answer(R"({"PUSH_CASH":-5000,"PUSH_TICKETS":3,"PUSH_CLAIM_OK":"c1"})");
    EXPECT_EQ(read_balance(dev.store), 0);
    EXPECT_EQ(dev.store.get(keys::V004), 3);
    EXPECT_TRUE(dev.book().is_paid("c1"));

    for (std::size_t i = 0; i < kMaxWaitingClaims; ++i)
        EXPECT_EQ(dev.book().ask("w" + std::to_string(i), "a"), PushClaimBook::Asked::Queued);
    EXPECT_EQ(dev.book().ask("one-too-many", "a"), PushClaimBook::Asked::Full);
    for (std::size_t i = 0; i < kMaxWaitingClaims; ++i) dev.book().pay("w" + std::to_string(i), 1, 0);
    for (std::size_t i = 0; i < kMaxPaidClaims; ++i) {
        dev.book().ask("p" + std::to_string(i), "a");
        dev.book().pay("p" + std::to_string(i), 1, 0);
    }
    EXPECT_EQ(dev.book().paid().size(), kMaxPaidClaims);
    EXPECT_TRUE(dev.book().is_paid("p0"));

    // A broken stored list sends and pays nothing, and does not stop a new claim being kept.
    dev.store.set(keys::PUSH_CLAIMS_OUT, "{not json");
    EXPECT_TRUE(dev.book().waiting().empty());
    EXPECT_EQ(dev.book().ask("c2", "a"), PushClaimBook::Asked::Queued);
    EXPECT_EQ(dev.book().waiting().size(), 1u);
}

TEST(PushClaimBook, ThePushIdCountsAsSentOnlyWhenTheServerHoldsThisDevicesId) {
    Device dev;
    dev.store.set(keys::ONESIGNAL, "device-7");
    dev.answer(R"({"PUSH_ID":""})", AnswerOf::Other);
    EXPECT_EQ(dev.store.get(keys::ONESIGNAL_SENT), "");
    dev.answer(R"({"PUSH_ID":"device-6"})", AnswerOf::Other);
    EXPECT_EQ(dev.store.get(keys::ONESIGNAL_SENT), "");
    dev.answer(R"({"PUSH_ID":"device-7"})", AnswerOf::Other);
    EXPECT_EQ(dev.store.get(keys::ONESIGNAL_SENT), "device-7");
}

}  // namespace
}  // namespace zel
