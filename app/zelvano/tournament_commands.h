// Driver commands of the tournament panel: fill its standings as the game server's answer would, redraw
// it, and answer the players' picture requests of the sandbox picture source.
#pragma once

namespace zel {

class Driver;
class World;
class SandboxPictures;

void add_tournament_commands(Driver& driver, World& world, SandboxPictures& pictures);

}  // namespace zel
