/*
 * Builds the Facebook controller, the slot screen's share button and the menu picture, and
 * connects the popup services to the controller. The services keep no controller pointer: each
 * looks up the started one through running_facebook when it is called. Sharing the last win also
 * reads the amount from the COMPARTE component that build_share_button creates.
 */
#include "scenes/social_scene.h"

#include "client/server_link.h"
#include "engine/collider.h"
#include "popups/load_cartel.h"
#include "scenes/scene_kit.h"
#include "services/comparte.h"
#include "services/facebook_mio.h"
#include "wheel/wheel_rewards.h"

namespace zel {
namespace {

using scene::node;

constexpr const char* kSheet = "social";
constexpr int kShareOrder = 26;  // over the slot screen, under the popups

}  // namespace

Facebook_mio* running_facebook(World& w) {
    for (GameObject* o : w.objects()) {
        // Several objects can carry this name, because a scene builds its own copy while an
        // earlier one lives on; the started() test picks between them.
        if (o->name() != "FACEBOOK") continue;
        if (Facebook_mio* f = o->get<Facebook_mio>(); f && f->started()) return f;
    }
    return nullptr;
}

void build_facebook_controller(World& w, LOAD_CARTEL* popups) {
    auto& facebook = node(w, "FACEBOOK", nullptr).add<Facebook_mio>();
    // Read from the server link at call time; without a link the address is empty. The lambdas
    // hold the world by reference, so it must outlive them.
    facebook.links.base_url = [&w] {
        const ServerLink* link = w.service<ServerLink>();
        return link ? link->settings().url : std::string();
    };
    facebook.links.share_reward = [&w] { grant_share_reward(w); };
    if (!popups) return;
    PopupServices& s = popups->services;
    // Capturing the controller built above would be wrong once an earlier one lives on, hence the
    // lookup on each call. With none started, the call does nothing.
    s.facebook_login = [&w] {
        if (Facebook_mio* f = running_facebook(w)) f->LOGIN();
    };
    s.facebook_logout = [&w] {
        if (Facebook_mio* f = running_facebook(w)) f->LOGOUT();
    };
    s.share_spin = [&w] {
        if (Facebook_mio* f = running_facebook(w)) f->FEEDSHARE_SPIN();
    };
    s.share_last_win = [&w] {
        Facebook_mio* f = running_facebook(w);
        GameObject* o = w.find_any("COMPARTE");
        const COMPARTE* share = o ? o->get<COMPARTE>() : nullptr;
        // Needs a started controller, the share component and a win above zero; otherwise nothing
        // is posted.
        if (f && share && share->ganado > 0) f->FEEDSHARE(share->ganado);
    };
    s.send_gifts = [&w] {
        if (Facebook_mio* f = running_facebook(w)) f->ENVIAR_REGALOS();
    };
}

COMPARTE& build_share_button(World& w) {
    // The holder brings the button in front of the slot screen's panels (the tournament tab's too), so
    // a touch on it is its own; the popups stay in front of it.
    GameObject& holder = node(w, "COMPARTE_HOLDER", nullptr, {0, 0, -5.6f});
    GameObject& root = node(w, "COMPARTE", &holder, {COMPARTE::kOffscreen, -2.09f, COMPARTE::kDepth});
    auto& share = root.add<COMPARTE>();
    GameObject& button = node(w, "COMPARTE_LOGRO", &root);
    constexpr Vec2 kSize{1.5f, 0.62f};
    // The touch area and the picture share one size, so they must change together.
    button.add<Collider2D>().size = kSize;
    scene::sprite(button, kSheet, "btn_share", kSize, kShareOrder);
    share.texto = &scene::text(w, "slot", "COMPARTE_TEXTO", &button, {0.17f, 0.01f, -0.01f}, {1.05f, 0.4f},
                               0.26f, kShareOrder + 1);
    // Quick off the edge, settling into place.
    share.curva = AnimationCurve{{0, 0, 0, 2.4f}, {1, 1, 0, 0}};
    return share;
}

void build_menu_picture(World& w, LOAD_CARTEL& popups) {
    GameObject* entry = popups.MENUDIVER[3];  // "FACE"
    if (!entry) return;
    GameObject& ring = node(w, "TEMP_FACE_RING", entry, {0.6f, 0, -0.02f});
    scene::sprite(ring, kSheet, "picture_ring", {0.4f, 0.4f}, 38);
    GameObject& picture = node(w, "TEMP_FACE_S", &ring, {0, 0, -0.01f});
    scene::sprite(picture, kSheet, "player_1", {0.3f, 0.3f}, 39);
    // Only the picture starts hidden; its ring is left as built.
    picture.set_active(false);
}

}  // namespace zel
