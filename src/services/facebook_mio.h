// The Facebook controller (on the object "FACEBOOK", kept across scene loads): starts the social SDK
// once per run, logs the player in and out, loads his picture and profile, links the profile to the
// game-server account, shares big wins and the wheel, and sends and takes in gifts between friends.
//
// The first-login bonus is the server's to give: the first profile load marks the link as owing it
// ("FB_LINK_WAIT" 2) and the coins are paid when the link's answer says this account has it, so a
// reinstall or a second device linking the same Facebook id gets nothing. Until the server has
// answered, the link (or the unlink of a logout) is sent again from time to time. While the SDK covers the
// game, game time stops.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/component.h"
#include "engine/field_list.h"
#include "engine/render_components.h"
#include "services/social_service.h"

namespace zel {

class Facebook_mio : public ComponentOf<Facebook_mio>, public Inspectable {
public:
    // How long an unconfirmed link waits before it is sent again, and between two gift intakes, in
    // seconds of unscaled time.
    static constexpr double kLinkRetry = 30;
    static constexpr double kGiftPoll = 120;
    static constexpr std::size_t kMaxGiftsPerSend = 50;

    void start() override;
    void update() override;
    void on_destroy() override;
    void inspect(FieldList& out) const override;

    void FACE();
    void LOGIN();
    void LOGOUT();
    void FEEDSHARE(std::int64_t ganado);
    void FEEDSHARE_SPIN();
    // Gifts to friends the player picks (once a day: the server's answer sets "V0037").
    void ENVIAR_REGALOS();
    // Asks the game server for the gifts waiting for this player.
    void RECIBIR_REGALOS();

    // What the scene provides; each scene load hands its own to the controller that lives on.
    struct SceneLinks {
        std::function<std::string()> base_url;  // the game server's base address, ending in "/"
        std::function<void()> share_reward;     // the wheel's reward for a share (FACEBOOK_OK)
    };
    SceneLinks links;
    std::string appId = "000000000000000";  // the build's Facebook application id

    // What the last graph and share answers said, for diagnostics (never shown as they came).
    std::map<std::string, std::string> FBUserDetails;
    std::string lastResponse;
    bool static_bool = false;            // the SDK was started in this run
    std::optional<SpriteRef> spritemio;  // the player's picture, kept across scene loads
    bool login_open() const { return login_open_; }
    bool share_open() const { return share_open_; }

private:
    SocialService* service() const;
    void scene_started(const SceneLinks& scene_links);
    void initialised();
    void load_profile();
    void request_fields();
    void on_fields(const GraphReply& reply);
    void send_link();
    void send_unlink();
    void show_picture();
    void covered(bool game_shown);
    void share(const std::string& url, bool for_spin);

    bool running_ = false;
    bool login_open_ = false, share_open_ = false;
    std::function<void()> after_login_;  // a share asked for while the login was open
    double link_sent_at_ = -1e9, gifts_asked_at_ = -1e9;
    std::int32_t link_account_ = 0;  // the account the last link was sent for
    float time_scale_before_ = 1;
    bool covering_ = false;
};

}  // namespace zel
