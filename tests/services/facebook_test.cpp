// The Facebook controller against the sandbox network and a recording game server: the login and its
// one link, the bonus paid only on the server's word and once, logout and a later login, a cancelled
// login, shares (the wheel's reward only for a share that went out), a profile with a bad id, game time
// stopped while a dialog covers the game, and one controller for the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/social_answers.h"
#include "engine/world.h"
#include "platform/headless/headless_platform.h"
#include "platform/social/sandbox_social_service.h"
#include "services/facebook_mio.h"
#include "services/social_server.h"
#include "session/game_session.h"
#include "state/balance.h"
#include "state/keys.h"

namespace zel {
namespace {

using Answer = SandboxSocialService::Answer;

struct RecordingServer : SocialServer {
    std::vector<SocialProfile> links;
    int unlinks = 0;
    std::vector<std::string> shares;
    std::vector<std::vector<std::string>> gifts;
    bool link_facebook(const SocialProfile& who) override {
        links.push_back(who);
        return true;
    }
    bool unlink_facebook() override {
        ++unlinks;
        return true;
    }
    void report_share(const std::string& post_id) override { shares.push_back(post_id); }
    bool send_gifts(const std::vector<std::string>& ids) override {
        gifts.push_back(ids);
        return true;
    }
    bool fetch_gifts() override { return true; }
};

struct FacebookGame {
    FacebookGame() : platform(session.world()) {
        World& w = session.world();
        w.set_service<SocialServer>(&server);
        w.register_scene("facebook_only", [this](World& world) {
            auto& f = world.create("FACEBOOK").add<Facebook_mio>();
            f.links.base_url = [] { return std::string("https://zelvano.example/api/"); };
            f.links.share_reward = [this] { ++share_rewards; };
        });
        w.load_scene("facebook_only");
        platform.run_frames(2);
        facebook = w.find("FACEBOOK")->get<Facebook_mio>();
    }
    // The server's answer to the last link: this account is the Facebook id's first, or not.
    void link_answered(bool bonus) {
        ClientHooks none;
        apply_social_answer(store(), none, nlohmann::ordered_json(bonus ? 10000 : 0), "FB_BONUS");
    }
    void log_in(Answer a = Answer::Ok) {
        facebook->LOGIN();
        social().answer_login(a);
        platform.run_frames(3);
    }
    PrefStore& store() { return session.store(); }
    SandboxSocialService& social() { return session.social(); }
    std::int64_t coins() { return read_balance(store()); }

    GameSession session;
    HeadlessPlatform platform;
    RecordingServer server;
    Facebook_mio* facebook = nullptr;
    int share_rewards = 0;
};

TEST(Facebook, TheFirstLoginLinksOnceAndPaysTheBonusOnlyOnTheServersWordAndOnce) {
    FacebookGame g;
    write_balance(g.store(), 500);
    g.log_in();
    EXPECT_EQ(g.store().get(keys::V0010), 1);
    ASSERT_EQ(g.server.links.size(), 1u);
    EXPECT_EQ(g.server.links[0].id, "100000000000001");
    EXPECT_EQ(g.server.links[0].name, "Lucia");
    EXPECT_EQ(g.server.links[0].email, "lucia@example.com");
    EXPECT_EQ(g.store().get(keys::ID_FACEBOOK), "100000000000001");
    EXPECT_EQ(g.facebook->spritemio, (SpriteRef{"social", "player_1"}));
    EXPECT_EQ(g.coins(), 500);  // not before the server has said so
    g.link_answered(true);
    g.link_answered(true);  // a repeated answer pays nothing more
    EXPECT_EQ(g.coins(), 10500);
    g.platform.run_seconds(2 * Facebook_mio::kLinkRetry);
    EXPECT_EQ(g.server.links.size(), 1u);  // confirmed: not sent again

    // Logged out and in again: no bonus, and a new link since the id was deleted.
    g.facebook->LOGOUT();
    EXPECT_EQ(g.store().get(keys::V0010), 2);
    EXPECT_EQ(g.server.unlinks, 1);
    EXPECT_FALSE(g.store().has(keys::ID_FACEBOOK));
    EXPECT_FALSE(g.store().has(keys::EMAIL_FACEBOOK));
    g.log_in();
    EXPECT_EQ(g.server.links.size(), 2u);
    g.link_answered(true);
    EXPECT_EQ(g.coins(), 10500);
}

TEST(Facebook, AnUnansweredLinkIsSentAgainAndAReinstallTheServerRefusesPaysNothing) {
    FacebookGame g;
    g.log_in();
    ASSERT_EQ(g.server.links.size(), 1u);
    g.platform.run_seconds(Facebook_mio::kLinkRetry + 1);
    EXPECT_EQ(g.server.links.size(), 2u);  // the first answer never came
    g.link_answered(false);                // this Facebook id had its bonus on another account
    EXPECT_EQ(g.coins(), 0);
    EXPECT_EQ(g.store().get(keys::FB_LINK_WAIT), 0);
}

TEST(Facebook, ALogoutIsSentAgainUntilTheServerConfirmsIt) {
    FacebookGame g;
    g.log_in();
    g.link_answered(true);
    g.facebook->LOGOUT();
    EXPECT_EQ(g.server.unlinks, 1);
    g.platform.run_seconds(Facebook_mio::kLinkRetry + 1);
    EXPECT_EQ(g.server.unlinks, 2);  // offline, or the answer was lost
    ClientHooks none;
    apply_social_answer(g.store(), none, nlohmann::ordered_json(1), "FB_UNLINKED");
    g.platform.run_seconds(2 * Facebook_mio::kLinkRetry);
    EXPECT_EQ(g.server.unlinks, 2);
    EXPECT_FALSE(g.store().has(keys::FB_UNLINK_WAIT));
}

TEST(Facebook, TheHeldHalfOfATournamentPrizeIsPaidByTheLoginOnce) {
    FacebookGame g;
    g.store().set(keys::V0032, 5000);
    g.log_in(Answer::Cancel);
    EXPECT_EQ(g.coins(), 0);  // still owed
    EXPECT_EQ(g.store().get(keys::V0032), 5000);
    g.log_in();
    EXPECT_EQ(g.coins(), 5000);
    EXPECT_EQ(g.store().get(keys::V0032), 0);
    g.facebook->LOGOUT();
    g.log_in();
    EXPECT_EQ(g.coins(), 5000);
}

TEST(Facebook, ACancelledOrFailedLoginChangesNothing) {
    for (Answer a : {Answer::Cancel, Answer::Fail}) {
        FacebookGame g;
        g.log_in(a);
        EXPECT_EQ(g.store().get(keys::V0010), 0);
        EXPECT_TRUE(g.server.links.empty());
        EXPECT_FALSE(g.store().has(keys::ID_FACEBOOK));
        EXPECT_FALSE(g.store().has(keys::FB_LINK_WAIT));
        EXPECT_FALSE(g.facebook->spritemio);
        EXPECT_EQ(g.session.world().clock().time_scale(), 1);
    }
}

TEST(Facebook, GameTimeStopsWhileADialogCoversTheGame) {
    FacebookGame g;
    g.facebook->LOGIN();
    EXPECT_EQ(g.session.world().clock().time_scale(), 0);
    g.social().answer_login(Answer::Ok);
    EXPECT_EQ(g.session.world().clock().time_scale(), 1);
    g.facebook->FEEDSHARE(10);
    EXPECT_EQ(g.session.world().clock().time_scale(), 0);
    g.social().answer_share(Answer::Cancel);
    EXPECT_EQ(g.session.world().clock().time_scale(), 1);
}

TEST(Facebook, OnlyAWheelShareThatWentOutIsReportedAndRewardedOnce) {
    FacebookGame g;
    g.log_in();
    for (Answer a : {Answer::Cancel, Answer::Fail}) {
        g.facebook->FEEDSHARE_SPIN();
        g.social().answer_share(a);
    }
    EXPECT_EQ(g.share_rewards, 0);
    EXPECT_TRUE(g.server.shares.empty());
    g.facebook->FEEDSHARE_SPIN();
    g.facebook->FEEDSHARE_SPIN();  // a second tap while the dialog is open opens no second one
    EXPECT_EQ(g.social().shared_links().back(), "https://zelvano.example/api/facebook_spin.php");
    g.social().answer_share(Answer::Ok);
    EXPECT_EQ(g.share_rewards, 1);
    ASSERT_EQ(g.server.shares.size(), 1u);
    EXPECT_EQ(g.server.shares[0], "sbx_post_1");  // the post id, not the SDK's whole answer
    EXPECT_FALSE(g.social().share_open());

    // A win share asked for while the login is still open goes out once the player is in.
    FacebookGame h;
    h.facebook->LOGIN();
    h.facebook->FEEDSHARE(1'200'000);
    EXPECT_TRUE(h.social().shared_links().empty());
    h.social().answer_login(Answer::Ok);
    ASSERT_EQ(h.social().shared_links().size(), 1u);
    EXPECT_EQ(h.social().shared_links()[0], "https://zelvano.example/api/facebook2.php?gano=1,200,000");
    h.social().answer_share(Answer::Ok);
    EXPECT_EQ(h.share_rewards, 0);  // a win share earns nothing
}

TEST(Facebook, AProfileWhoseIdIsNotPlainDigitsLinksNothingAndNamesNoKey) {
    FacebookGame g;
    g.social().set_field("id", "1/../../me");
    g.social().set_field("first_name", std::string(300, 'n') + "\n");
    g.log_in();
    EXPECT_TRUE(g.server.links.empty());
    EXPECT_FALSE(g.store().has(keys::ID_FACEBOOK));
    EXPECT_FALSE(g.facebook->spritemio);  // no picture path built from it either
    EXPECT_TRUE(g.social().calls().end() ==
                std::find_if(g.social().calls().begin(), g.social().calls().end(),
                             [](const std::string& c) { return c.find("/picture") != std::string::npos; }));
}

TEST(Facebook, GiftsGoToValidFriendsOnceADay) {
    FacebookGame g;
    g.log_in();
    g.facebook->ENVIAR_REGALOS();
    g.platform.run_frames(2);
    ASSERT_EQ(g.server.gifts.size(), 1u);
    EXPECT_EQ(g.server.gifts[0], (std::vector<std::string>{"100000000000002", "100000000000003"}));
    ClientHooks none;
    apply_social_answer(g.store(), none, nlohmann::ordered_json(2), "GIFT_SENT");
    EXPECT_EQ(g.store().get(keys::V0037), 1);
    g.facebook->ENVIAR_REGALOS();
    g.platform.run_frames(2);
    EXPECT_EQ(g.server.gifts.size(), 1u);
}

TEST(Facebook, OneControllerLivesAcrossSceneLoadsAndKeepsThePicture) {
    FacebookGame g;
    g.log_in();
    g.session.world().load_scene("facebook_only");
    g.platform.run_frames(3);
    int controllers = 0;
    for (GameObject* o : g.session.world().objects())
        if (o->get<Facebook_mio>()) ++controllers;
    EXPECT_EQ(controllers, 1);
    EXPECT_EQ(g.facebook, g.session.world().find("FACEBOOK")->get<Facebook_mio>());
    EXPECT_TRUE(g.facebook->spritemio);
    int initialised = 0;
    for (const std::string& c : g.social().calls()) initialised += c == "social initialise";
    EXPECT_EQ(initialised, 1);
}

TEST(Facebook, InAWindowTheSandboxDialogsAnswerThemselvesSoTheGameNeverStaysStopped) {
    FacebookGame g;
    g.social().answer_by_itself(Answer::Ok, 60);
    g.facebook->LOGIN();
    g.platform.run_frames(30);
    EXPECT_TRUE(g.social().login_open());
    EXPECT_EQ(g.session.world().clock().time_scale(), 0);
    g.platform.run_frames(40);
    EXPECT_FALSE(g.social().login_open());
    EXPECT_EQ(g.store().get(keys::V0010), 1);
    EXPECT_EQ(g.session.world().clock().time_scale(), 1);
}

}  // namespace
}  // namespace zel
