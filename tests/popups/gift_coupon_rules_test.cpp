// The rules of the gift box, the coupon popups and rate-us: tiers and values, the coupon results' texts,
// the owed coupons kept in the profile, the coupon field and the support e-mail.
#include "popups/rules/gift_coupon_rules.h"

#include <gtest/gtest.h>

#include <array>

namespace zel {
namespace {

// Checks the popup rules as plain functions, with no scene, store or clock: inputs go in and
// results are compared. Most tests walk a table whose rows sit on the edges, where one draw,
// character or level changes the outcome. Values from outside, such as levels, server amounts and
// stored text, are also given broken, to pin down how they are clamped or skipped. The owed-coupon
// test sends a list through encode and decode, since the two must agree on one format.
TEST(GiftRules, TiersFollowTheDrawAndPayTheirValueAtLevelTen) {
    struct Case {
        int r, tier;
        std::int64_t value;  // at level 10
    };
    const Case cases[] = {{0, 1, 750},   {49, 1, 750},  {50, 2, 1250}, {74, 2, 1250}, {75, 3, 1750},
                          {89, 3, 1750}, {90, 4, 2250}, {97, 4, 2250}, {98, 5, 2750}, {99, 5, 2750},
                          {-4, 1, 750},  {140, 5, 2750}};  // a draw out of range is clamped
    for (const Case& c : cases) {
        EXPECT_EQ(gift_tier(c.r), c.tier) << c.r;
        EXPECT_EQ(gift_value(gift_tier(c.r), 10), c.value) << c.r;
        EXPECT_EQ(gift_shower_coins(gift_tier(c.r)), 25 * c.tier) << c.r;
    }
    // Tiers start at 1, so slot 0 must stay empty. Going through all 100 draws makes each count a
    // percentage.
    std::array<int, 6> per_tier{};
    for (int r = 0; r < 100; ++r) ++per_tier[static_cast<std::size_t>(gift_tier(r))];
    EXPECT_EQ(per_tier, (std::array<int, 6>{0, 50, 25, 15, 8, 2})) << "chances of 50, 25, 15, 8 and 2 %";
    // A negative level adds nothing, so the tier no longer matters and 250 remains.
    EXPECT_EQ(gift_value(3, -7), 250) << "a broken level pays the floor";
}

TEST(CouponRules, EachKnownResultHasItsTextsAndAnUnknownOneHasNone) {
    struct Case {
        int kind;
        std::int32_t amount;
        const char* title;
        const char* button;
    };
    const Case cases[] = {
        {0, 0, "<CARTEL_BLANCO>WRONG CODE</CARTEL_BLANCO>", "<CARTEL_BLANCO>EXIT</CARTEL_BLANCO>"},
        {1, 0, "<CARTEL_BLANCO>EXPIRED COUPON</CARTEL_BLANCO>", "<CARTEL_BLANCO>EXIT</CARTEL_BLANCO>"},
        {2, 500,
         "<CARTEL_BLANCO>CODE OK!\nYOUR "
         "REWARD:</CARTEL_BLANCO>\n<coin>A</coin><CARTEL_AMARILLO>500</CARTEL_AMARILLO>",
         "<CARTEL_BLANCO>COLLECT</CARTEL_BLANCO>"},
        {3, 2,
         "<CARTEL_BLANCO>CODE OK!\nYOUR "
         "REWARD:</CARTEL_BLANCO>\n<coin>C</coin><CARTEL_AMARILLO>+2</CARTEL_AMARILLO>",
         "<CARTEL_BLANCO>COLLECT</CARTEL_BLANCO>"},
        {4, 60,
         "<CARTEL_BLANCO>CODE OK!\nYOUR "
         "REWARD:</CARTEL_BLANCO>\n<coin>D</coin><CARTEL_AMARILLO>60</CARTEL_AMARILLO>",
         "<CARTEL_BLANCO>COLLECT</CARTEL_BLANCO>"},
        {5, 0, "<CARTEL_BLANCO>ALREADY USED CODE</CARTEL_BLANCO>", "<CARTEL_BLANCO>EXIT</CARTEL_BLANCO>"},
    };
    for (const Case& c : cases) {
        // The button words come from the caller: paying kinds take the first and the others the
        // second.
        const auto t = coupon_result_texts(c.kind, c.amount, "COLLECT", "EXIT");
        ASSERT_TRUE(t) << c.kind;
        EXPECT_EQ(t->title, c.title) << c.kind;
        EXPECT_EQ(t->button, c.button) << c.kind;
        EXPECT_EQ(coupon_kind_pays(c.kind), c.kind >= 2 && c.kind <= 4) << c.kind;
    }
    EXPECT_FALSE(coupon_result_texts(6, 1, "COLLECT", "EXIT"));
    EXPECT_FALSE(coupon_result_texts(-1, 1, "COLLECT", "EXIT"));
    // What the server can send is bounded before it is paid.
    EXPECT_EQ(coupon_amount(2, -500), 0);
    EXPECT_EQ(coupon_amount(2, INT32_MAX), INT32_MAX);
    // Boost minutes have a limit of their own, while coins may use the full 32-bit range.
    EXPECT_EQ(coupon_amount(4, INT32_MAX), kMaxCouponBoostMinutes);
}

TEST(CouponRules, OwedCouponsReadBackInOrderAndBrokenEntriesAreSkipped) {
    const std::vector<PendingCoupon> owed{{2, 500}, {3, 2}, {4, 60}};
    EXPECT_EQ(encode_pending_coupons(owed), "2:500,3:2,4:60");
    EXPECT_EQ(decode_pending_coupons("2:500,3:2,4:60"), owed);
    EXPECT_EQ(decode_pending_coupons(""), std::vector<PendingCoupon>{});
    // Kinds 0, 5 and 9 do not pay; "x", -5, a number beyond 32 bits and an empty amount are
    // refused. One bad entry does not stop the later ones: 4:60 still gets through.
    EXPECT_EQ(decode_pending_coupons("0:5,5:1,9:1,2:x,2:-5,3:99999999999,2:,4:60,garbage"),
              (std::vector<PendingCoupon>{{4, 60}}))
        << "only paying kinds with a clean 32-bit amount";
    // Three more than fit. The last one is marked with 7 to show that the oldest are dropped.
    std::vector<PendingCoupon> many(kPendingCouponsKept + 3, PendingCoupon{2, 1});
    many.back().amount = 7;
    const auto kept = decode_pending_coupons(encode_pending_coupons(many));
    ASSERT_EQ(kept.size(), kPendingCouponsKept);
    EXPECT_EQ(kept.back().amount, 7) << "the newest are kept";
}

TEST(CouponRules, TheFieldKeepsUpperCaseCodeCharactersUpToItsLimit) {
    struct Case {
        const char* field;
        const char* typed;
        const char* after;
    };
    // The text is handled one character at a time: "c d-1!<x>" after AB loses the space and the
    // signs and gives ABCD-1X. A backspace on an empty field does nothing, and in a full field of
    // 16 it makes room for the Q.
    const Case cases[] = {
        {"", "free500", "FREE500"},
        {"AB", "c d-1!<x>", "ABCD-1X"},
        {"ABC", "\b\bZ", "AZ"},
        {"", "\b", ""},
        {"", "caf\xC3\xA9", "CAF"},  // no letters beyond ASCII
        {"", "abcdefghijklmnopqrstuvwxyz", "ABCDEFGHIJKLMNOP"},
        {"ABCDEFGHIJKLMNOP", "\bQ", "ABCDEFGHIJKLMNOQ"},
    };
    for (const Case& c : cases) EXPECT_EQ(coupon_field_after(c.field, c.typed), c.after) << c.typed;
}

TEST(CouponRules, TheFieldSitsAboveTheMiddleScaledByTheScreenWidth) {
    // A width of 511 is scale 1. Half of it is 255, so x is 80, and y is 400 - 163.6 = 236.4.
    const CouponFieldRect r = coupon_field_rect(511, 900);
    EXPECT_DOUBLE_EQ(r.scale, 1);
    EXPECT_DOUBLE_EQ(r.x, 255 - 175);  // W / 2 is a whole division
    EXPECT_NEAR(r.y, 450 - 50 - 900 / 5.5, 1e-9);
    EXPECT_DOUBLE_EQ(r.w, 350);
    EXPECT_DOUBLE_EQ(r.h, 100);
    EXPECT_EQ(r.font_size, 28);
    EXPECT_EQ(coupon_field_rect(1080, 1920).font_size, 59);  // 28 x 2.113 = 59.2
}

TEST(RateRules, TheRewardGrowsWithTheLevelAndTheMailLinkIsEscaped) {
    EXPECT_EQ(rate_reward(4), 2000);
    EXPECT_EQ(rate_reward(0), 1000);
    // Levels below zero count as zero, so the reward never falls under 1,000.
    EXPECT_EQ(rate_reward(-2), 1000);
    // A space becomes %20, not a plus sign, and the accented letter is escaped as its two UTF-8
    // bytes.
    EXPECT_EQ(MyEscapeURL("a b+c&d=é"), "a%20b%2Bc%26d%3D%C3%A9");
    EXPECT_EQ(support_mail_link("help@zelvano.example", "Zelvano - Support", 42, "abc-1", ""),
              "mailto:help@zelvano.example?subject=Zelvano%20-%20Support%20ID%3A42%20O.S%3Aabc-1&body=");
}

TEST(PopupTextRules, LongTitlesBreakAtSpaces) {
    // A line break already in the text is kept, and words longer than the limit are not cut.
    EXPECT_EQ(wrap_words("ENJOYING\nZELVANO?", 5), "ENJOYING\nZELVANO?");
    // "one two" takes 7 of 8 characters; "three four" would take 10, so it is split.
    EXPECT_EQ(wrap_words("one two three four", 8), "one two\nthree\nfour");
    EXPECT_EQ(wrap_words("short", 20), "short");
    EXPECT_EQ(wrap_words("averyveryverylongword x", 4), "averyveryverylongword\nx");
}

}  // namespace
}  // namespace zel
