// The zelvano-sim commands: their JSON read back, their plots, and what a bad command line gets.
#include "app/zelvano_sim/sim_cli.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sim/exact_par.h"
#include "slots/rules/default_weight_tables.h"

namespace zel::sim {
namespace {

// Drives the command line in process: run passes the arguments to run_sim_cli with string streams
// and keeps the exit status and both texts in a Result, and json_of parses the output of a run
// that should succeed. The figures read back are compared with exact_par on the same default
// weight table, so the tests cover the options and the printing rather than the mathematics. Plot
// files go to a temporary folder, and refused commands are checked by status and message.
struct Result {
    int status;
    std::string out, err;
};

Result run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run_sim_cli(args, out, err, false);
    return {status, out.str(), err.str()};
}

nlohmann::json json_of(const std::vector<std::string>& args) {
    const Result r = run(args);
    // A bad status is recorded with the error text first; parse then throws if the output is not
    // JSON, which also fails the test.
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

WeightTable table(int machine) {
    return *parse_weight_table(machine, default_weight_table(machine));
}

std::string read(const std::filesystem::path& p) {
    std::ifstream f(p);
    return {std::istreambuf_iterator<char>(f), {}};
}

TEST(SimCli, ParSheetJsonReadsBackAsTheExactFigures) {
    const nlohmann::json j = json_of({"par", "--machine", "3", "--threshold", "12", "--json"});
    const ParSheet s = exact_par(3, table(3), 12);
    EXPECT_EQ(j["kind"], "par");
    EXPECT_EQ(j["machine"], 3);
    EXPECT_EQ(j["threshold"], 12);
    EXPECT_TRUE(j["threshold_matters"].get<bool>());
    // EXPECT_DOUBLE_EQ allows only a few units in the last place, so the JSON must print enough
    // digits to bring the same double back.
    EXPECT_DOUBLE_EQ(j["figures"]["rtp"].get<double>(), s.figures.rtp.value);
    EXPECT_DOUBLE_EQ(j["figures"]["sd"].get<double>(), s.figures.sd.value);
    EXPECT_DOUBLE_EQ(j["figures"]["hit_frequency"].get<double>(), s.figures.hit_frequency.value);
    ASSERT_EQ(j["figures"]["prize_rows"].size(), 11u);
    EXPECT_DOUBLE_EQ(j["figures"]["prize_rows"][2]["prize"].get<double>(), 200);
}

TEST(SimCli, WithoutAThresholdTheTableCoversEveryThresholdWhereItMatters) {
    const nlohmann::json one = json_of({"par", "--machine", "1", "--json"});
    ASSERT_EQ(one["thresholds"].size(), 14u);
    for (std::size_t i = 0; i < 14; ++i) {
        // Entry i is threshold 12 + i, so the 14 entries run from 12 to 25.
        const int th = 12 + static_cast<int>(i);
        EXPECT_EQ(one["thresholds"][i]["threshold"], th);
        EXPECT_DOUBLE_EQ(one["thresholds"][i]["rtp"].get<double>(),
                         exact_par(1, table(1), th).figures.rtp.value);
    }
    // With no --threshold given, the sheet's own figures are those for 25, the top of the range.
    EXPECT_EQ(one["threshold"], 25);
    const nlohmann::json nine = json_of({"par", "--machine", "9", "--json"});
    // Machine 9 does not follow the balance, so a table by threshold would repeat one figure and
    // is left out.
    EXPECT_FALSE(nine.contains("thresholds"));
    EXPECT_GT(nine["banknote"]["best"]["mean"].get<double>(),
              nine["banknote"]["first"]["mean"].get<double>());
    EXPECT_EQ(nine["options"]["banknote_player"], "best");
    const nlohmann::json first = json_of({"par", "--machine", "9", "--player", "first", "--json"});
    // Only --player differs between the two runs, so the lower return comes from the player's
    // choice in the banknote bonus.
    EXPECT_LT(first["figures"]["rtp"].get<double>(), nine["figures"]["rtp"].get<double>());
}

TEST(SimCli, MonteCarloAndGameJsonCarryIntervalsAndTheExactComparison) {
    const nlohmann::json mc =
        json_of({"run", "--machine", "2", "--spins", "200000", "--seed", "4", "--json"});
    EXPECT_EQ(mc["spins"], 200000);
    const auto& rtp = mc["figures"]["rtp"];
    EXPECT_LE(rtp["low"].get<double>(), rtp["value"].get<double>());
    EXPECT_GE(rtp["high"].get<double>(), rtp["value"].get<double>());
    // No --threshold is passed to the run, so its exact comparison is also made at 25.
    EXPECT_DOUBLE_EQ(mc["exact"]["rtp"]["exact"].get<double>(), exact_par(2, table(2), 25).figures.rtp.value);
    std::int64_t counted = 0;
    for (const auto& bin : mc["histogram"]) counted += bin["count"].get<std::int64_t>();
    // Each spin must land in exactly one bin, losing spins included, or the counts would not add
    // up to the spins asked for.
    EXPECT_EQ(counted, 200000);

    const nlohmann::json game = json_of({"game", "--machine", "1", "--spins", "30", "--seed", "1", "--json"});
    EXPECT_EQ(game["spins"], 30);
    // A path over 30 spins has 31 points, one more than the steps between them.
    EXPECT_EQ(game["balance_path"].size(), 31u);
    EXPECT_EQ(game["wheels"].size(), 3u);
    EXPECT_EQ(game["transfer_mismatches"], 0);
    EXPECT_TRUE(game["finished"].get<bool>());
}

TEST(SimCli, PlotsAreWrittenAsSvg) {
    // The process id keeps test processes running at the same time out of each other's folder.
    const auto dir =
        std::filesystem::temp_directory_path() / ("zelvano_sim_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const Result plot = run({"par", "--plot", (dir / "returns.svg").string()});
    ASSERT_EQ(plot.status, 0) << plot.err;
    const std::string svg = read(dir / "returns.svg");
    // Searching backwards from position 0 can match only at the very start, so nothing may come
    // before the tag.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    std::size_t lines = 0;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos; at = svg.find("<polyline", at + 1))
        ++lines;
    // Without --machine the plot covers all nine machines, with one polyline for each.
    EXPECT_EQ(lines, 9u);
    const Result hist =
        run({"run", "--machine", "6", "--spins", "50000", "--histogram", (dir / "wins.svg").string()});
    ASSERT_EQ(hist.status, 0) << hist.err;
    EXPECT_NE(read(dir / "wins.svg").find("<rect"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(SimCli, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Status 2 goes with a command line that breaks the rules for commands, options or values;
    // status 1 goes with the malformed table text and the plot file that cannot be opened. The
    // third field need only appear somewhere in the error text.
    const Case cases[] = {
        {{"par", "--machine", "10"}, 2, "1 to 9"},
        {{"par", "--machine", "2", "--threshold", "30"}, 2, "12 to 25"},
        {{"run", "--machine", "1", "--spins", "0"}, 2, "1 or more"},
        {{"run", "--spins", "10"}, 2, "needs --machine"},
        {{"par", "--machine", "1", "--bet", "30"}, 2, "ladder"},
        {{"spin"}, 2, "unknown command"},
        {{"par", "--machine", "1", "--speed", "3"}, 2, "unknown option --speed"},
        {{"par", "--machine"}, 2, "needs a value"},
        {{"par", "--machine", "1", "--table", "32:62:x;28:54;32:62"}, 1, "not a whole number"},
        {{"par", "--plot", "/nonexistent-dir/returns.svg"}, 1, "cannot open"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // A refused command prints nothing on standard output, so a reader of the JSON never
        // receives half a document.
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(run({"--help"}).status, 0);
}

}  // namespace
}  // namespace zel::sim
