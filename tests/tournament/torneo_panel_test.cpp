// The tournament panel in the slot screen: the countdown in virtual time, the header, the three views,
// the ranking lines, the pictures, and what it does with broken values.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/styled_text.h"
#include "tournament/sandbox_pictures.h"

#include "torneo_fixture.h"

namespace zel::testing {
namespace {

using S = TorneoScreen;

// Each tick shows the stored value and leaves it one lower, so the store runs one second ahead of
// the screen: 02:05 is shown while 3724 is stored.
TEST(TorneoCountdown, ShowsMinutesAndSecondsThenCountsTheStoredValueDown) {
    S s;
    s.running(3725);
    s.next_tick();
    EXPECT_EQ(s.panel().T_INFO[0]->text, S::span("neon_yellow", "02:05"));
    EXPECT_EQ(s.panel().T_BOTTON[1]->text, S::span("neon_yellow", "02:05"));
    EXPECT_EQ(s.store.get(keys::V0023), 3724);
    EXPECT_TRUE(s.shown("CRONO"));
    s.platform.run_seconds(1.0);
    EXPECT_EQ(s.panel().T_INFO[0]->text, S::span("neon_yellow", "02:04"));
    EXPECT_EQ(s.store.get(keys::V0023), 3723);
}

TEST(TorneoCountdown, KeepsToTheClockWhenFramesComeLateAndFollowsANewTimeFromTheServer) {
    S s;
    s.running(3725);
    s.next_tick();
    // Frames of 0.3 s: every one-second wait ends 0.2 s late, which a plain count would add up.
    for (int i = 0; i < 400; ++i) s.platform.world().step(0.3);
    // 400 frames of 0.3 s make 120 s. A loop that began a full second after each late wait would
    // tick only every 1.2 s, 100 times, and end near 3624 instead of 3604.
    const int expected = 3724 - 120;
    EXPECT_NEAR(s.store.get(keys::V0023), expected, 1);

    // A value written between ticks must be taken up: 100 reads 01:40 and 99 is stored. A loop
    // that trusted only its own end time would write over it.
    s.store.set(keys::V0023, 100);  // the server's answer
    s.next_tick();
    EXPECT_EQ(s.panel().T_INFO[0]->text, S::span("neon_yellow", "01:40"));
    EXPECT_EQ(s.store.get(keys::V0023), 99);
}

TEST(TorneoCountdown, ShowsNothingBeforeTheServerSentATimeLeft) {
    S s;
    // A missing key is not the same as zero. Zero runs on to the finished view, while here the
    // loop must neither show a time nor create the key.
    s.store.erase(keys::V0023);
    s.platform.run_seconds(3);
    EXPECT_FALSE(s.store.has(keys::V0023));
    EXPECT_FALSE(s.shown("CRONO"));
    s.panel().actualizarranking();
    EXPECT_FALSE(s.panel().RANKING->active_self());
    EXPECT_FALSE(s.panel().OUTRANKING->active_self());
}

TEST(TorneoFinished, ShowsTheFinishedViewEveryFiveSecondsUntilANewTournamentStarts) {
    S s;
    // Zero still gets a tick of its own: it reads 00:00 and leaves -1 in the store, and the
    // following tick finds the negative value and switches to the finished view. Hence one
    // next_tick and then another 1.05 s.
    s.running(0);
    s.entry(0, "3", "10", 500, "ANNA", 0, "100200300");
    s.session.pictures().answer("100200300", true);
    ASSERT_TRUE(s.panel().held_picture("100200300"));
    s.next_tick();
    EXPECT_EQ(s.panel().T_INFO[0]->text, S::span("neon_yellow", "00:00"));
    s.platform.run_seconds(1.05);
    TORNEO_RANKING& t = s.panel();
    EXPECT_TRUE(t.acabado);
    EXPECT_EQ(t.T_INFO[0]->text, S::span("neon_yellow", texto(50)));
    EXPECT_EQ(t.T_OUT[2]->text, S::span("CARTEL_SIN", texto(49)));
    EXPECT_EQ(t.T_OUT[3]->text, S::span("CARTEL_SIN", texto(49)));
    EXPECT_TRUE(t.FINISH->active_self());
    EXPECT_TRUE(t.BOTTON_FINISH->active_self());
    for (GameObject* view : {t.RANKING, t.OUTRANKING, t.BOTTON_RANKING, t.BOTTON_OUTRANKING})
        EXPECT_FALSE(view->active_self());
    EXPECT_FALSE(t.held_picture("100200300")) << "the ended tournament's pictures are dropped";
    for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(t.ICON_RANKING[j]->sprite, t.alldefault);
        EXPECT_EQ(t.ICON_BOTTON[j]->sprite, t.alldefault);
    }
    EXPECT_EQ(t.DENTRO, 0);
    EXPECT_EQ(t.POSICIONFOTO, -1);

    // While it shows, redraws and picture requests wait.
    t.actualizarranking();
    EXPECT_TRUE(t.FINISH->active_self());
    t.createimg("100200301");
    EXPECT_TRUE(s.session.pictures().waiting().empty());

    // The finished view lasts five seconds, then a one-second wait comes before the stored value
    // is looked at again. The value stays at -1 through the cycles instead of counting further
    // down.
    s.platform.run_seconds(5.0);
    EXPECT_FALSE(t.acabado) << "between two finished cycles";
    s.platform.run_seconds(1.1);
    EXPECT_TRUE(t.acabado) << "the next cycle, as the time left is still negative";
    EXPECT_EQ(s.store.get(keys::V0023), -1);

    s.store.set(keys::V0023, 300);  // the next tournament
    // The rest of the current finished view and a one-second wait pass before 300 is picked up, so
    // only a few seconds can be gone. The range below allows for where in the cycle the value was
    // written.
    s.platform.run_seconds(6.1);
    EXPECT_FALSE(t.acabado);
    EXPECT_GE(s.store.get(keys::V0023), 295);
    EXPECT_LE(s.store.get(keys::V0023), 299);
    EXPECT_EQ(t.T_INFO[0]->text.rfind("<neon_yellow>0", 0), 0u) << t.T_INFO[0]->text;
    t.actualizarranking();
    EXPECT_TRUE(t.RANKING->active_self());
}

TEST(TorneoMaintenance, TheTabShowsTheNoticeTheLoopWaitsFifteenSecondsAndThePanelStaysShut) {
    S s;
    s.running(600);
    s.next_tick();
    s.panel().actualizarranking();
    s.store.set(keys::MANTENIMIENTO, 1);
    s.platform.run_seconds(1.1);
    TORNEO_RANKING& t = s.panel();
    EXPECT_EQ(t.T_BOTTON[0]->text, S::span("neon_yellow", texto(48)));
    EXPECT_FLOAT_EQ(t.T_BOTTON[0]->text_scale, t.tab_notice_scale);
    for (GameObject* o : {t.CRONO, t.BOTTON_FINISH, t.BOTTON_RANKING, t.BOTTON_OUTRANKING})
        EXPECT_FALSE(o->active_self());
    const std::int32_t frozen = s.store.get(keys::V0023);
    s.platform.run_seconds(10);
    EXPECT_EQ(s.store.get(keys::V0023), frozen) << "no countdown during maintenance";

    t.actualizarranking();
    EXPECT_FALSE(t.BOTTON_RANKING->active_self()) << "no redraw during maintenance";
    s.tap("BOTTON_TORNEO");
    EXPECT_TRUE(s.shown("TORNEO_TAB"));
    EXPECT_FALSE(s.popups().CARTELES[12]->active_self()) << "the panel does not open";

    s.store.set(keys::MANTENIMIENTO, 0);
    // The notice was up within the first 1.1 s, so the wait ends by 16.1 s and the next tick comes
    // by 17.1 s. The runs of 1.1, 10 and 6.2 s add up to 17.3 s.
    s.platform.run_seconds(6.2);  // the 15 s wait runs out, then the next second
    EXPECT_LT(s.store.get(keys::V0023), frozen);
    t.actualizarranking();
    EXPECT_EQ(t.T_BOTTON[0]->text, S::span("neon_red", "SPRING FEVER"));
    EXPECT_FLOAT_EQ(t.T_BOTTON[0]->text_scale, t.tab_name_scale);
    EXPECT_TRUE(t.BOTTON_RANKING->active_self());
}

// The player count is plain digits while the top prize is grouped in thousands. The tab repeats
// the header's strings exactly, except for T_BOTTON[1], which carries the countdown.
TEST(TorneoRedraw, TheHeaderNamesTheTournamentItsPlayersAndItsPrizes) {
    S s;
    s.running();
    s.panel().actualizarranking();
    TORNEO_RANKING& t = s.panel();
    EXPECT_EQ(t.T_INFO[1]->text, S::span("neon_red", "SPRING FEVER"));
    EXPECT_EQ(t.T_INFO[2]->text, S::span("neon_yellow", " PLAYERS: 1284"));
    EXPECT_EQ(t.T_INFO[3]->text, S::span("CARTEL_SIN", "#1 WINS"));
    EXPECT_EQ(t.T_INFO[4]->text, "<coin>A</coin>" + S::span("CARTEL_AMARILLO", "250,000"));
    EXPECT_EQ(t.T_INFO[5]->text, S::span("CARTEL_SIN", "UP TO 50 PRIZES!"));
    EXPECT_EQ(t.T_BOTTON[0]->text, t.T_INFO[1]->text);
    EXPECT_EQ(t.T_BOTTON[2]->text, t.T_INFO[3]->text);
    EXPECT_EQ(t.T_BOTTON[3]->text, t.T_INFO[4]->text);
    EXPECT_EQ(t.T_BOTTON[4]->text, t.T_INFO[5]->text);
}

// The bar is the points over 5, held at 1: 3.2 gives 0.64. LOADING fills it too, so 1 point with
// the flag set shows 1.0 and not 0.2.
TEST(TorneoRedraw, OutsideTheRankingTheViewCountsTowardTheEntryPoints) {
    const struct {
        float points;
        int dentro;
        const char* count;
        float bar;
    } cases[] = {{3.2f, 0, "3.2 / 5", 0.64f},
                 {5.0f, 0, "5.0 / 5", 1.0f},
                 {5.5f, 0, "LOADING", 1.0f},
                 {1.0f, 1, "LOADING", 1.0f},
                 {0.0f, 0, "0.0 / 5", 0.0f}};
    S s;
    s.running();
    // With 1 here the redraw picks the outside view; running() stores 0, which leads to the
    // ranking lines.
    s.store.set(keys::V0028, 1);
    TORNEO_RANKING& t = s.panel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        s.store.set(keys::V0026, c.points);
        t.DENTRO = c.dentro;
        t.actualizarranking();
        EXPECT_TRUE(t.OUTRANKING->active_self());
        EXPECT_TRUE(t.BOTTON_OUTRANKING->active_self());
        EXPECT_FALSE(t.RANKING->active_self());
        EXPECT_FALSE(t.FINISH->active_self());
        EXPECT_EQ(t.T_OUT[0]->text, S::span("CARTEL_SIN", texto(56)));
        EXPECT_EQ(t.T_OUT[4]->text, S::span("CARTEL_SIN", texto(56)));
        EXPECT_EQ(t.T_OUT[1]->text, S::span("CARTEL_AMARILLO", c.count));
        EXPECT_EQ(t.T_OUT[5]->text, S::span("CARTEL_AMARILLO", c.count));
        EXPECT_NEAR(t.progress_fill->transform().local_scale().x, c.bar, 1e-5f);
        EXPECT_EQ(t.DENTRO, c.dentro) << "the outside view keeps the points-taken-over flag";
    }
}

// yo is the index of the player's own line, and the two entries fill the other lines in order,
// here 0 and 2. His texts come from the store and from premio: place 12, points 184.5, prize 1000.
TEST(TorneoRedraw, ThePlayersLineSitsBetweenTheTwoOthersInTheServersOrder) {
    S s;
    s.running();
    s.entry(0, "11", "190.0", 1200, "luke", 0, "100200300");
    // A nonzero generated number wins over the name sent with it, so this line reads LUCKY15.
    s.entry(1, "13", "170.5", 900, "ignored", 15);
    TORNEO_RANKING& t = s.panel();
    t.yo = 1;
    t.premio = 1000;
    t.DENTRO = 1;
    s.session.pictures().answer("100200300", true);
    t.actualizarranking();

    EXPECT_TRUE(t.RANKING->active_self());
    EXPECT_TRUE(t.BOTTON_RANKING->active_self());
    EXPECT_FALSE(t.OUTRANKING->active_self());
    EXPECT_EQ(t.DENTRO, 0);
    const struct {
        const char* name;
        const char* points;
        const char* place;
        const char* prize;
    } lines[] = {{"LUKE", "POINTS: 190.0", "#11", "1200"},
                 {"YOU", "POINTS: 184.5", "#12", "1000"},
                 {"LUCKY15", "POINTS: 170.5", "#13", "900"}};
    for (std::size_t j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(t.T_RANKING_NAME[j]->text, S::span("CARTEL_BLANCO", lines[j].name));
        EXPECT_EQ(t.T_RANKING_PUNTOS[j]->text, S::span("CARTEL_SIN", lines[j].points));
        EXPECT_EQ(t.T_RANKING_POS[j]->text, S::span("CARTEL_POSICION", lines[j].place));
        EXPECT_EQ(t.T_BOTTON_POS[j]->text, S::span("CARTEL_POSICION", lines[j].place));
        EXPECT_EQ(t.T_RANKING_COINS[j]->text, "<coin>A</coin>" + S::span("CARTEL_AMARILLO", lines[j].prize));
        EXPECT_EQ(t.line_plates[j]->sprite, j == 1 ? t.plate_you : t.plate_other);
    }
    EXPECT_EQ(t.ICON_RANKING[0]->sprite, SandboxPictures::picture_of("100200300"));
    EXPECT_EQ(t.ICON_BOTTON[0]->sprite, SandboxPictures::picture_of("100200300"));
    EXPECT_EQ(t.ICON_RANKING[1]->sprite, t.youdefault);
    EXPECT_EQ(t.ICON_RANKING[2]->sprite, t.alldefault);
    // Place 11 gets badge 3 here, and place 1 gets badge 0 on the same line further down, so the
    // badge follows the place and not the line.
    EXPECT_EQ(t.line_badges[0]->sprite, t.badges[3]);

    // The player climbs to the top: his line is now the first.
    t.yo = 0;
    s.store.set(keys::POS_TORNEO, 1);
    t.actualizarranking();
    EXPECT_EQ(t.T_RANKING_NAME[0]->text, S::span("CARTEL_BLANCO", "YOU"));
    EXPECT_EQ(t.T_RANKING_NAME[1]->text, S::span("CARTEL_BLANCO", "LUKE"));
    EXPECT_EQ(t.line_badges[0]->sprite, t.badges[0]);
}

TEST(TorneoRedraw, AnUnknownPlaceShowsQuestionMarksAndAFacebookPlayerHisOwnNameAndPicture) {
    S s;
    s.running();
    s.store.set(keys::V0010, 1);
    s.store.set(keys::NAME_FACEBOOK, std::string("jos\xc3\xa9"));
    s.store.set(keys::ID_FACEBOOK, std::string("555666777"));
    // Place 0 stands for an unknown place, and then the name, points and prize are hidden as well,
    // although BOB, 12 and 300 were sent. The coin icon goes too.
    s.entry(0, "0", "12", 300, "BOB");
    s.entry(1, "14", "100", 0, "EVE");
    TORNEO_RANKING& t = s.panel();
    t.yo = 2;
    t.actualizarranking();
    EXPECT_EQ(t.T_RANKING_NAME[0]->text, S::span("CARTEL_BLANCO", "???"));
    EXPECT_EQ(t.T_RANKING_POS[0]->text, S::span("CARTEL_POSICION", "???"));
    EXPECT_EQ(t.T_RANKING_COINS[0]->text, S::span("CARTEL_AMARILLO", "???"));
    EXPECT_EQ(t.T_RANKING_PUNTOS[0]->text, S::span("CARTEL_SIN", "POINTS: ???"));
    EXPECT_EQ(t.T_RANKING_NAME[2]->text, S::span("CARTEL_BLANCO", "JOS\xc3\x89"));
    // The redraw notes the line that waits for the player's own picture; the answer then sets both
    // icons with no further redraw.
    EXPECT_EQ(t.POSICIONFOTO, 2);
    EXPECT_EQ(t.ICON_RANKING[2]->sprite, t.youdefault) << "until the picture arrives";
    ASSERT_EQ(s.session.pictures().answer("555666777", true), 1u);
    EXPECT_EQ(t.ICON_RANKING[2]->sprite, SandboxPictures::picture_of("555666777"));
    EXPECT_EQ(t.ICON_BOTTON[2]->sprite, SandboxPictures::picture_of("555666777"));
    t.actualizarranking();
    EXPECT_TRUE(s.session.pictures().waiting().empty()) << "a picture on its line is not fetched again";
}

TEST(TorneoRedraw, BrokenValuesLeaveTheViewsAsTheyWere) {
    S s;
    // Declared after the screen, so it is destroyed first and puts the previous sink back while
    // the session still exists.
    TorneoLog log;
    s.running();
    TORNEO_RANKING& t = s.panel();
    s.store.set(keys::POS_TORNEO, 0);  // inside the ranking but no place yet
    t.actualizarranking();
    EXPECT_FALSE(t.RANKING->active_self());
    EXPECT_FALSE(t.OUTRANKING->active_self());

    s.store.set(keys::POS_TORNEO, 4);
    s.entry(0, "3", "9", 10, "A");
    s.entry(1, "5", "8", 10, "B");
    t.yo = 0;
    t.actualizarranking();
    const std::string drawn = t.T_RANKING_NAME[1]->text;
    t.yo = 7;
    t.DENTRO = 1;
    s.entry(0, "1", "99", 10, "C");
    t.actualizarranking();
    t.actualizarranking();
    EXPECT_EQ(t.T_RANKING_NAME[1]->text, drawn);
    EXPECT_EQ(t.DENTRO, 1);
    EXPECT_EQ(log.count("the player's line 7"), 1) << "reported once while it stays broken";

    // Names and points from the server are shown as text, whatever they hold.
    t.yo = 0;
    // Each string carries markup that would close the panel's own span or open another. If it took
    // effect, the parser would return more runs or a different style. The name's cap counts the
    // characters shown, tags included.
    s.entry(0, "3<x>", "9</CARTEL_SIN><neon_red>", 10, "<CARTEL_ROJO>a\nb</CARTEL_ROJO>-very-long-name");
    t.actualizarranking();
    const auto runs = parse_styled_text(t.T_RANKING_NAME[1]->text);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style, "CARTEL_BLANCO");
    EXPECT_EQ(count_code_points(runs[0].text), kMaxNameChars);
    EXPECT_EQ(parse_styled_text(t.T_RANKING_PUNTOS[1]->text).size(), 1u);
    EXPECT_EQ(parse_styled_text(t.T_RANKING_POS[1]->text).size(), 1u);
}

TEST(TorneoPictures, OnlyPlainIdsAreFetchedAFailureKeepsTheDefaultAndFewAreHeld) {
    S s;
    TorneoLog log;
    s.running();
    TORNEO_RANKING& t = s.panel();
    SandboxPictures& pictures = s.session.pictures();
    t.createimg("../../me?redirect=1");
    EXPECT_TRUE(pictures.waiting().empty());
    EXPECT_EQ(log.count("no picture for the id"), 1);

    t.createimg("123456");
    t.createimg("123456");
    EXPECT_EQ(pictures.waiting().size(), 1u) << "one fetch at a time per id";
    EXPECT_EQ(pictures.answer("123456", false), 1u);
    EXPECT_FALSE(t.held_picture("123456"));
    // A failed fetch is not held against the id: entry() calls createimg again and a new request
    // is queued.
    s.entry(0, "2", "5", 1, "A", 0, "123456");  // the next standings name him again: asked once more
    EXPECT_EQ(pictures.waiting().size(), 1u);
    pictures.answer("123456", true);
    EXPECT_TRUE(t.held_picture("123456"));

    pictures.mode = SandboxPictures::Mode::Succeed;
    // Sixteen pictures are held at most: of the 21 ids, 123456 and 900000 to 900003 go, and 900004
    // to 900019 stay. None is drawn in between, so they leave in the order they came.
    for (int i = 0; i < 20; ++i) t.createimg(std::to_string(900000 + i));
    EXPECT_FALSE(t.held_picture("123456")) << "the least recently shown goes first";
    EXPECT_FALSE(t.held_picture("900003"));
    EXPECT_TRUE(t.held_picture("900004"));
    EXPECT_TRUE(t.held_picture("900019"));

    // An id of five characters or fewer has no picture shown, held or not.
    s.entry(0, "2", "5", 1, "A", 0, "12345");
    s.entry(1, "4", "5", 1, "B", 0, "900019");
    t.yo = 1;
    t.actualizarranking();
    EXPECT_EQ(t.ICON_RANKING[0]->sprite, t.alldefault);
    EXPECT_EQ(t.ICON_RANKING[2]->sprite, SandboxPictures::picture_of("900019"));
}

TEST(TorneoPictures, APictureArrivingAfterTheScreenWentIsDropped) {
    auto s = std::make_unique<S>();
    s->running();
    s->panel().createimg("424242424");
    // The picture service belongs to the session and outlives the scene, so the old panel's
    // request is still pending after the reload. Its answer must neither touch the destroyed panel
    // nor land in the new one that took its place.
    SandboxPictures& pictures = s->session.pictures();
    s->world.load_scene(kSlotScene);
    s->platform.run_frames(2);
    EXPECT_EQ(pictures.answer("424242424", true), 1u);  // reaches a panel that is gone: no crash
    EXPECT_FALSE(s->panel().held_picture("424242424"));
}

}  // namespace
}  // namespace zel::testing
