// The driver's view of the store: the offer and the sale in one line, a sale started on demand, and a
// wrong form refused with nothing changed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/zelvano/game_host.h"
#include "app/zelvano/options.h"
#include "headless_answers.h"

namespace zel {
namespace {

std::vector<std::string> run(const std::string& script) {
    Options o;
    o.offline = true;
    o.seed = 5;
    o.now = DateTime::from_civil({2026, 12, 25, 12, 0, 0});
    return headless_answers(script, o);
}

TEST(DriverStore, TheStoreCommandTellsTheOfferAndTheSaleAndStartsOneOnDemand) {
    const auto out =
        run("store\n"               // a first run starts with a 20-minute sale
            "set V0040 int 2000\n"  // a big spender's sale is pack 3 or 4
            "wait 1300\n"           // it ended
            "store\n"
            "store offer\n"  // only 100 s after it ended: no new one
            "frames 2\n"
            "store\n"
            "store sale-now\n"
            "frames 2\n"  // the sale starts a moment after the offer is applied
            "store\n"
            "store bogus\n"
            "popup\n");
    ASSERT_EQ(out.size(), 12u);
    EXPECT_EQ(out[0], "multiplier 1 discount 0 sale-pack 0 sale on left 1200");
    EXPECT_EQ(out[3], "multiplier 1 discount 0 sale-pack 0 sale off left -");
    EXPECT_EQ(out[6], "multiplier 1 discount 0 sale-pack 0 sale off left -");
    EXPECT_EQ(out[7], "ok");
    EXPECT_TRUE(out[9].starts_with("multiplier 1 discount 0 sale-pack ")) << out[9];
    EXPECT_TRUE(out[9].ends_with(" sale on left 1200")) << out[9];
    const char pack = out[9][std::string("multiplier 1 discount 0 sale-pack ").size()];
    EXPECT_TRUE(pack == '2' || pack == '3') << out[9];
    EXPECT_TRUE(out[10].starts_with("error: store:")) << out[10];
    EXPECT_TRUE(out[11].starts_with("1")) << "the new sale's popup: " << out[11];
}

}  // namespace
}  // namespace zel
