// Driver commands of the game-server link: which server the game talks to, operator commands on the
// embedded one, what went over the network (and waiting until nothing is in flight), and the
// application going to the background and back.
#pragma once

#include <filesystem>

namespace zel {

class Driver;
class HeadlessPlatform;
class GameNetwork;
class ServerLink;

// `network` may be null (the help text's driver): the server commands then answer an error.
// `database` is where "server embedded" keeps the server's data.
void add_client_commands(Driver& driver, HeadlessPlatform& platform, ServerLink& link, GameNetwork* network,
                         std::filesystem::path database);

}  // namespace zel
