// Diagnostic lines never carry the shared secret, the player's token or a receipt.
#include "protocol/redact.h"

#include <gtest/gtest.h>

#include "protocol/requests.h"

namespace zel::protocol {
namespace {

// Runs forms, raw bodies, headers and URLs through the redaction functions and compares the
// printable text that comes out. Secret values turn into ***, while ordinary fields stay readable
// for diagnosis.
TEST(Redact, SecretValuesNeverSurvive) {
    const auto r = user_ini({.coins = 5, .pasw = "s3cr3tPASW", .onesignal = "push-id", .install = "abc"});
    const std::string shown = redacted_form(r.form);
    EXPECT_EQ(shown.find("s3cr3tPASW"), std::string::npos);
    // The form's text is percent-encoded, so the mask's asterisks show as %2A; redacted_body below
    // writes them plainly.
    EXPECT_NE(shown.find("PASW=%2A%2A%2A"), std::string::npos) << shown;
    EXPECT_NE(shown.find("COINS=5"), std::string::npos);

    // Names match in any letter case and after decoding (%41 is A), yet are printed as received. A
    // bare PASW still gains a mask, and the undecodable %zz is masked like any value.
    const struct {
        const char* body;
        const char* shown;
    } bodies[] = {
        {"ID_USER=3&PASW=abc&X=1", "ID_USER=3&PASW=***&X=1"},
        {"pasw=abc", "pasw=***"},
        {"P%41SW=abc", "P%41SW=***"},
        {"TOKEN=ff&RECEIPT=%zz", "TOKEN=***&RECEIPT=***"},
        {"PASW", "PASW=***"},
        {"a=1&", "a=1&"},
        {"", ""},
    };
    for (const auto& b : bodies) {
        SCOPED_TRACE(b.body);
        EXPECT_EQ(redacted_body(b.body), b.shown);
    }
    EXPECT_EQ(redacted_header("X-Zelvano-Token", "abcdef"), "X-Zelvano-Token: ***");
    EXPECT_EQ(redacted_header("x-zelvano-token", "abcdef"), "x-zelvano-token: ***");
    EXPECT_EQ(redacted_header("Accept", "*/*"), "Accept: */*");
}

TEST(Redact, UrlsLoseUserInformationAndQuery) {
    EXPECT_EQ(redacted_url("https://game.example/api/user_ini.php"), "https://game.example/api/user_ini.php");
    EXPECT_EQ(redacted_url("https://u:pw@game.example/x.php?PASW=1"), "https://game.example/x.php?***");
    // An @ after the first slash of the path belongs to the path, so nothing before it is cut.
    EXPECT_EQ(redacted_url("http://127.0.0.1:8080/a@b"), "http://127.0.0.1:8080/a@b");
}

}  // namespace
}  // namespace zel::protocol
