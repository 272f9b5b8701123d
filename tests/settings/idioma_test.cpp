// The text table: 100 entries, 0..70 filled except the empty 60, read by index.
#include <gtest/gtest.h>

#include <algorithm>

#include "settings/idioma.h"

namespace zel {
namespace {

TEST(Idioma, HoldsSeventyTextsAtTheirIndicesAndEmptyEntriesElsewhere) {
    const auto& table = IDIOMA();
    ASSERT_EQ(table.size(), 100u);
    // The loop checks each index through texto, while the count below goes through the table
    // itself: 0..70 is 71 entries, less the empty 60, leaves 70.
    for (int i = 0; i < kTextTableSize; ++i) {
        EXPECT_EQ(texto(i).empty(), i == 60 || i > 70) << "entry " << i;
    }
    EXPECT_EQ(std::count_if(table.begin(), table.end(), [](const std::string& t) { return !t.empty(); }), 70);
    EXPECT_EQ(texto(0), "🎁 Your Bonus is ready! Collect it now! 💰");
    EXPECT_EQ(texto(3), "COLLECT");
    EXPECT_EQ(texto(19), "PLAY AGAIN AND\nWIN MUCH MORE!");
    EXPECT_EQ(texto(41), "ENJOYING\nZELVANO?");
    EXPECT_EQ(texto(59), "Zelvano - Support");
    EXPECT_EQ(texto(61), "LOCKED MACHINE!");
    EXPECT_EQ(texto(70), "CHOOSE ONE CHEST");
    // An index outside the table reads as an empty text; -1 and 100 are the nearest ones on either
    // side.
    for (int outside : {-1, 100, 1000}) EXPECT_EQ(texto(outside), "") << outside;
}

}  // namespace
}  // namespace zel
