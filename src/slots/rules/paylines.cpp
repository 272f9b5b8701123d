// The payline tables: the cells of each line and the highlight codes that light its boxes and connectors.
#include "slots/rules/paylines.h"

namespace zel {
namespace {

constexpr std::array<std::array<int, 3>, 9> kThreeReelLines{{
    {1, 4, 7},  // middle row
    {0, 3, 6},  // top row
    {2, 5, 8},  // bottom row
    {0, 4, 8},
    {2, 4, 6},
    {0, 4, 6},
    {2, 4, 8},
    {1, 5, 7},
    {1, 3, 7},
}};

// b1:c1:b2:c2:b3. The highlight art numbers boxes from the bottom (box k covers row 2 - k) and connector
// pieces by the pair of boxes they join.
constexpr std::array<std::string_view, 9> kThreeReelCodes{
    "1:3:1:3:1", "2:6:2:6:2", "0:0:0:0:0", "2:5:1:2:0", "0:1:1:4:2",
    "2:5:1:4:2", "0:1:1:2:0", "1:2:0:1:1", "1:4:2:5:1",
};

constexpr std::array<std::array<int, 4>, kMaxLines> kMachine8Lines{{
    {1, 4, 7, 10}, {0, 3, 6, 9},  {2, 5, 8, 11}, {1, 3, 6, 10}, {1, 5, 8, 10}, {2, 4, 7, 11}, {0, 4, 7, 9},
    {1, 3, 7, 11}, {1, 5, 7, 9},  {0, 4, 8, 10}, {2, 4, 6, 10}, {1, 3, 7, 9},  {1, 5, 7, 11}, {0, 4, 6, 10},
    {2, 4, 8, 10}, {0, 4, 7, 11}, {2, 4, 7, 9},  {1, 3, 8, 10}, {1, 5, 6, 10}, {0, 4, 8, 9},  {2, 4, 6, 11},
    {2, 3, 7, 11}, {0, 5, 7, 9},  {0, 3, 8, 11}, {2, 5, 6, 9},  {1, 4, 8, 11}, {1, 4, 6, 9},  {0, 3, 7, 10},
    {2, 5, 7, 10}, {0, 4, 8, 11}, {2, 4, 6, 9},  {2, 5, 7, 9},  {0, 3, 7, 11}, {1, 5, 7, 10}, {1, 3, 7, 10},
}};

constexpr std::array<std::string_view, kMaxLines> kMachine8Codes{
    "1:4:7:10", "0:3:6:9",  "2:5:8:11", "1:3:6:10", "1:5:8:10", "2:4:7:11", "0:4:7:9",
    "1:3:7:11", "1:5:7:9",  "0:4:8:10", "2:4:6:10", "1:3:7:9",  "1:5:7:11", "0:4:6:10",
    "2:4:8:10", "0:4:7:11", "2:4:7:9",  "1:3:8:10", "1:5:6:10", "0:4:8:9",  "2:4:6:11",
    "2:3:7:11", "0:5:7:9",  "0:3:8:11", "2:5:6:9",  "1:4:8:11", "1:4:6:9",  "0:3:7:10",
    "2:5:7:10", "0:4:8:11", "2:4:6:9",  "2:5:7:9",  "0:3:7:11", "1:5:7:10", "1:3:7:10",
};

// Machine 8's box groups are mirrored, so its connectors are looked up by rows rather than boxes.
constexpr std::array<std::array<int, 3>, 3> kMachine8Connectors{{
    {6, 5, 8},  // left row 0 to right row 0, 1, 2
    {4, 3, 2},
    {7, 1, 0},
}};

// Any index outside the table reads line 1, which every machine plays.
std::size_t line_slot(int line_index, std::size_t count) {
    return line_index >= 0 && static_cast<std::size_t>(line_index) < count
               ? static_cast<std::size_t>(line_index)
               : 0;
}

}  // namespace

const std::array<int, 3>& three_reel_line(int line_index) {
    return kThreeReelLines[line_slot(line_index, kThreeReelLines.size())];
}

std::string_view three_reel_code(int line_index) {
    return kThreeReelCodes[line_slot(line_index, kThreeReelCodes.size())];
}

const std::array<int, 4>& machine8_line(int line_index) {
    return kMachine8Lines[line_slot(line_index, kMachine8Lines.size())];
}

std::string_view machine8_code(int line_index) {
    return kMachine8Codes[line_slot(line_index, kMachine8Codes.size())];
}

int machine8_connector(int row_left, int row_right) {
    if (row_left < 0 || row_left > 2 || row_right < 0 || row_right > 2) return 0;
    return kMachine8Connectors[static_cast<std::size_t>(row_left)][static_cast<std::size_t>(row_right)];
}

int scored_lines(int machine) {
    switch (machine) {
        case 3:
            return 3;
        case 6:
            return 9;
        case 8:
            return kMaxLines;
        default:
            return 1;
    }
}

}  // namespace zel
