// A social network of our own for the desktop and headless game: four players (ids of digits, first
// names, e-mails, friends, portraits drawn for the game), one of whom logs in when the player does. A
// login or a share dialog stays open until a driver or a test answers it (ok, cancel or fail), as the
// player would; graph requests and pictures are answered on the next frame, or fail when told to. The
// access token stays inside: graph calls carry it in a header of their own and nothing shows it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/social_service.h"

namespace zel {

class SandboxSocialService : public SocialService {
public:
    struct Player {
        std::string id, first_name, name, email;
        std::vector<std::string> friends;
        std::string picture;  // sprite of the "social" sheet
    };
    enum class Answer { Ok, Cancel, Fail };

    SandboxSocialService();

    void initialise(const std::string& app_id, Initialised done,
                    std::function<void(bool shown)> game_shown) override;
    bool is_initialised() const override { return initialised_; }
    void activate_app() override { calls_.push_back("social activate"); }
    void login(const std::vector<std::string>& read_permissions,
               std::function<void(const SocialLogin&)> done) override;
    void logout() override;
    bool is_logged_in() const override { return logged_in_ >= 0; }
    std::string user_id() const override;
    void graph_get(const std::string& path, std::function<void(const GraphReply&)> done) override;
    void graph_delete(const std::string& path, std::function<void(const GraphReply&)> done) override;
    void fetch_picture(const std::string& user_id, int size,
                       std::function<void(std::optional<SpriteRef>)> done) override;
    void share_link(const std::string& url, std::function<void(const ShareResult&)> done) override;
    void pick_friends(const std::string& message,
                      std::function<void(const std::vector<std::string>& ids)> done) override;
    void poll() override;

    // Steering. Each answers in one line, as the driver shows it.
    std::string answer_login(Answer a);
    std::string answer_share(Answer a);
    std::string log_in_as(int n);  // 1-based: who logs in next
    // Overrides one field ("id", "first_name", "email") of the next player's profile answers, as a
    // broken or hostile graph would send it.
    std::string set_field(const std::string& field, const std::string& value);
    std::string fail_graph(bool yes);
    // In a window no driver answers: the dialogs then answer `a` themselves after `polls` frames.
    void answer_by_itself(Answer a, int polls) {
        auto_answer_ = a;
        auto_polls_ = polls;
    }
    std::string describe() const;

    const std::vector<Player>& players() const { return players_; }
    const std::vector<std::string>& shared_links() const { return shared_; }
    // Every call the game made, in order ("social login public_profile,email").
    const std::vector<std::string>& calls() const { return calls_; }
    bool login_open() const { return static_cast<bool>(login_done_); }
    bool share_open() const { return static_cast<bool>(share_done_); }
    // The token of the player logged in: what a graph server would check. Tests only.
    std::string token_for_tests() const;

private:
    std::string profile_json(const std::string& path) const;
    void cover(bool covered);
    void later(std::function<void()> f) { due_.push_back(std::move(f)); }

    std::vector<std::string> calls_;
    std::vector<Player> players_;
    std::map<std::string, std::string> overrides_;
    std::function<void(bool)> game_shown_;
    std::function<void(const SocialLogin&)> login_done_;
    std::function<void(const ShareResult&)> share_done_;
    std::deque<std::function<void()>> due_;
    std::vector<std::string> shared_;
    bool initialised_ = false, graph_fails_ = false;
    std::optional<Answer> auto_answer_;
    int auto_polls_ = 0, open_polls_ = 0;
    int next_player_ = 0, logged_in_ = -1, next_post_ = 1, token_serial_ = 0;
};

}  // namespace zel
