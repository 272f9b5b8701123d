// The payline tables: the highlight codes must light exactly the cells each line scores.
#include "slots/rules/paylines.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zel {
namespace {

// The highlight art numbers boxes from the bottom (box k covers row 2 - k) and connector pieces by the
// pair of boxes they join.
int connector_piece(int box_left, int box_right) {
    constexpr int kPiece[3][3] = {{0, 1, 7}, {2, 3, 4}, {8, 5, 6}};
    return kPiece[box_left][box_right];
}

TEST(Paylines, ThreeReelCodesLightTheLinesOwnCells) {
    std::set<std::array<int, 3>> seen;
    for (int line = 0; line < 9; ++line) {
        SCOPED_TRACE(line + 1);
        const std::array<int, 3>& cells = three_reel_line(line);
        std::array<int, 3> box{};
        for (int reel = 0; reel < 3; ++reel) {
            const int cell = cells[static_cast<std::size_t>(reel)];
            ASSERT_EQ(cell / 3, reel);
            box[static_cast<std::size_t>(reel)] = 2 - cell % 3;
        }
        const std::string expected =
            std::to_string(box[0]) + ":" + std::to_string(connector_piece(box[0], box[1])) + ":" +
            std::to_string(box[1]) + ":" + std::to_string(connector_piece(box[1], box[2])) + ":" +
            std::to_string(box[2]);
        EXPECT_EQ(three_reel_code(line), expected);
        EXPECT_TRUE(seen.insert(cells).second) << "line repeated";
    }
    // Line 1 is the middle row; lines 2 and 3 the top and bottom rows.
    EXPECT_EQ(three_reel_line(0), (std::array{1, 4, 7}));
    EXPECT_EQ(three_reel_line(1), (std::array{0, 3, 6}));
    EXPECT_EQ(three_reel_line(2), (std::array{2, 5, 8}));
}

TEST(Paylines, MachineEightCodesAreTheCellsAndLinesAreDistinct) {
    std::set<std::array<int, 4>> seen;
    for (int line = 0; line < kMaxLines; ++line) {
        SCOPED_TRACE(line + 1);
        const std::array<int, 4>& cells = machine8_line(line);
        std::string joined;
        for (int reel = 0; reel < 4; ++reel) {
            const int cell = cells[static_cast<std::size_t>(reel)];
            EXPECT_EQ(cell / 3, reel);
            joined += (reel ? ":" : "") + std::to_string(cell);
        }
        EXPECT_EQ(machine8_code(line), joined);
        EXPECT_TRUE(seen.insert(cells).second) << "line repeated";
    }
    // The scatter count relies on lines 1-3 covering every cell exactly once.
    std::set<int> covered;
    for (int line = 0; line < 3; ++line)
        covered.insert(machine8_line(line).begin(), machine8_line(line).end());
    EXPECT_EQ(covered.size(), 12u);
}

TEST(Paylines, MachineEightConnectorsAreTheMirroredPieces) {
    for (int left = 0; left < 3; ++left) {
        for (int right = 0; right < 3; ++right) {
            EXPECT_EQ(machine8_connector(left, right), connector_piece(2 - left, 2 - right))
                << left << "," << right;
        }
    }
    EXPECT_EQ(machine8_connector(0, 0), 6);
    EXPECT_EQ(machine8_connector(2, 0), 7);
    for (auto [l, r] : {std::pair{-1, 0}, {0, 3}, {3, 3}}) EXPECT_EQ(machine8_connector(l, r), 0);
}

TEST(Paylines, AnIndexOffTheTableReadsLineOne) {
    EXPECT_EQ(three_reel_line(9), three_reel_line(0));
    EXPECT_EQ(three_reel_code(-1), "1:3:1:3:1");
    EXPECT_EQ(machine8_line(35), machine8_line(0));
    EXPECT_EQ(machine8_code(-1), "1:4:7:10");
}

}  // namespace
}  // namespace zel
