// Driver commands for the sandbox social network and the Facebook controller: the player's Facebook
// state in one line, answering the login and share dialogs as the player would, logging out, choosing
// who logs in, a broken profile answer, and sending and taking in gifts.
#pragma once

namespace zel {

class Driver;
class SandboxSocialService;
class World;

void add_social_commands(Driver& driver, World& world, SandboxSocialService& social);

}  // namespace zel
