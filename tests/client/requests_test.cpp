// The client's requests take each field from the right stored value, and the credential travels apart.
#include "client/requests.h"

#include <gtest/gtest.h>

#include "client/answer_fuzz_entry.h"
#include "client/client_fakes.h"
#include "state/keys.h"

namespace zel {
namespace {

using testing::field;

// One filled store feeds all the request builders. Nearly every stored value is distinct, so a
// field read from the wrong key shows up as a wrong string.
TEST(ClientRequests, FillEveryFieldFromTheStore) {
    PrefStore s;
    s.set(keys::V0018, 41);
    // The balance is stored as text and lies above the 32-bit range, so narrowing it on the way to
    // COINS would change the digits.
    s.set(keys::V1000, "3000000000");
    s.set(keys::V003, 12);
    s.set(keys::V002, 2.5f);
    // 0.1 has no exact binary form; the rank request must still send "0.1", not the longer digits
    // that widening to double would expose.
    s.set(keys::V0026, 0.1f);
    s.set(keys::V0025, 6);
    s.set(keys::FRE_MAQ, 3);
    s.set(keys::V0036, 1.5f);
    s.set(keys::RANK_SEQ, 9);
    s.set(keys::TOKEN_USER, "tok");
    s.set(keys::ONESIGNAL, "abcd");
    // The key arrays count from zero while the field names count from one: index 8 is sent as
    // SPIN9 and MAQ9.
    s.set(keys::kSpinCounts[8], 70);
    s.set(keys::kMachineWins[8], 12.25f);

    const ServerRequest ini = user_ini_request(s, "pw");
    // ID_ONESIGNAL is expected as the literal "NULL" even though the store holds "abcd".
    EXPECT_EQ(ini.fields, (FormFields{{"COINS", "3000000000"},
                                      {"ID_USER", "41"},
                                      {"PASW", "pw"},
                                      {"ID_ONESIGNAL", "NULL"},
                                      {"INSTALL", ""}}));
    // The store does hold a token here, yet this request carries none.
    EXPECT_TRUE(ini.token.empty());

    const ServerRequest rank = user_rank_request(s, "pw");
    EXPECT_EQ(rank.endpoint, "v2_user_rank.php");
    EXPECT_EQ(rank.fields, (FormFields{{"ID_USER", "41"},
                                       {"COINS", "3000000000"},
                                       {"NIVEL", "12"},
                                       {"EXP", "2.5"},
                                       {"WIN_XP", "0.1"},
                                       {"PASW", "pw"},
                                       {"SEQ", "9"}}));
    // The token sits beside the form; the whole-list comparison above would fail if it also
    // appeared among the fields.
    EXPECT_EQ(rank.token, "tok");

    const ServerRequest news = newdata_request(s, "pw");
    EXPECT_EQ(news.fields,
              (FormFields{{"MSG_ID", "6"}, {"PASW", "pw"}, {"ID_USER", "41"}, {"FRE_MAQ", "3"}}));

    const ServerRequest stats = test_debug_request(s, "pw");
    ASSERT_EQ(stats.fields.size(), 21u);
    EXPECT_EQ(field(stats, "VERSION"), "1.5");
    EXPECT_EQ(field(stats, "SPIN9"), "70");
    EXPECT_EQ(field(stats, "MAQ9"), "12.25");

    const ServerRequest bought = purchase_request(s, "pw", "GPLAY", {500, 1, 60000, "GPA.1", "pack500"});
    EXPECT_EQ(bought.fields, (FormFields{{"ID_USER", "41"},
                                         {"PASW", "pw"},
                                         {"MARKET", "GPLAY"},
                                         {"TIER", "500"},
                                         {"TIPO", "1"},
                                         {"VALOR", "60000"},
                                         {"TRANSACTION", "GPA.1"},
                                         {"PRODUCT", "pack500"}}));
    const ServerRequest intent = intent_request(s, "pw", "AMAZON", 100, 0, 12000);
    EXPECT_EQ(intent.fields.size(), 6u);
    EXPECT_EQ(field(intent, "MARKET"), "AMAZON");
}

// Both a missing number and a negative one read as 1.
TEST(ClientRequests, TheUploadNumberStartsAtOne) {
    PrefStore s;
    EXPECT_EQ(rank_seq(s), 1);
    s.set(keys::RANK_SEQ, -4);
    EXPECT_EQ(rank_seq(s), 1);
}

TEST(AnswerFuzzEntry, TakesAnyBytes) {
    // The inputs include a number too large for a double, unclosed nesting, and a leading NUL byte
    // that survives only because the length 3 is given explicitly.
    for (std::string_view bytes :
         {std::string_view(""), std::string_view("{\"ID_USER\":1e999}"),
          std::string_view("[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]"),
          std::string_view("{\"DATA_RENEW\":\"#-#--#---#----string\"}"), std::string_view("\0\x01\x02", 3)}) {
        EXPECT_GE(fuzz_answer(bytes), 0);
    }
}

}  // namespace
}  // namespace zel
