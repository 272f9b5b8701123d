// A game server on a temporary SQLite file, reached over real HTTP on loopback, with the posting and
// account helpers the endpoint tests share.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/form.h"
#include "server/embedded_server.h"

namespace zel::server::testing {

using Fields = std::vector<std::pair<std::string, std::string>>;
using Json = nlohmann::ordered_json;

inline std::string encode_form(const Fields& fields) {
    protocol::Form form;
    for (const auto& [name, value] : fields) form.add(name, value);
    return protocol::encode_form(form);
}

inline constexpr const char* kPasw = "Zt0pSecretZt0pSecretZt0pSecret12";

#ifdef ZELVANO_SERVER_TESTS_ON_POSTGRESQL
// The same tests on PostgreSQL (tests/server_pg builds them so): a fresh database in the throwaway
// cluster for each, in place of a file.
std::string fresh_postgresql_database(const std::string& name);
#endif

inline std::string temp_database(const std::string& name) {
#ifdef ZELVANO_SERVER_TESTS_ON_POSTGRESQL
    return fresh_postgresql_database(name);
#endif
    static std::atomic<int> counter{0};
    auto path = std::filesystem::temp_directory_path() / ("zelvano_server_" + std::to_string(getpid()) + "_" +
                                                          name + "_" + std::to_string(counter++) + ".db");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    return path.string();
}

// What open_database() takes for a name temp_database() gave.
inline std::string database_url(const std::string& name) {
    return name.find("://") == std::string::npos ? "sqlite:" + name : name;
}

struct HttpAnswer {
    int status = 0;
    std::string body;
    Json json() const { return Json::parse(body, nullptr, false); }
};

struct Account {
    std::int64_t id = 0;
    std::string token;
};

inline std::unique_ptr<EmbeddedServer> start_server(const std::string& path) {
    EmbeddedServerOptions options;
    options.database = path;
    options.pasw = kPasw;
    options.threads = 8;
    std::string error;
    auto server = EmbeddedServer::start(options, &error);
    EXPECT_TRUE(server) << error;
    return server;
}

inline HttpAnswer post_to(EmbeddedServer& server, const std::string& endpoint, const std::string& body,
                          const std::string& token = "") {
    httplib::Client client("127.0.0.1", server.port());
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(10, 0);
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("X-Zelvano-Token", token);
    auto result = client.Post(("/" + endpoint).c_str(), headers, body, "application/x-www-form-urlencoded");
    if (!result) return {-1, ""};
    return {result->status, result->body};
}

inline Account create_account(EmbeddedServer& server, const std::string& install = "") {
    Fields fields = {{"COINS", "1000"}, {"ID_USER", "0"}, {"PASW", kPasw}, {"ID_ONESIGNAL", "NULL"}};
    if (!install.empty()) fields.emplace_back("INSTALL", install);
    HttpAnswer answer = post_to(server, "user_ini.php", encode_form(fields));
    Json json = answer.json();
    EXPECT_EQ(answer.status, 200) << answer.body;
    if (!json.is_object() || !json.contains("ID_USER")) return {};
    return {json["ID_USER"].get<std::int64_t>(), json["TOKEN"].get<std::string>()};
}

// A form for `account`: its id and the secret first, then `extra`.
inline std::string form_for(const Account& account, const Fields& extra) {
    Fields fields = {{"ID_USER", std::to_string(account.id)}, {"PASW", kPasw}};
    fields.insert(fields.end(), extra.begin(), extra.end());
    return encode_form(fields);
}

inline Json post_as(EmbeddedServer& server, const Account& account, const std::string& endpoint,
                    const Fields& extra) {
    HttpAnswer answer = post_to(server, endpoint, form_for(account, extra), account.token);
    EXPECT_EQ(answer.status, 200) << endpoint << ": " << answer.body;
    return answer.json();
}

inline Json upload(EmbeddedServer& server, const Account& account, const std::string& points, int seq) {
    Fields fields = {{"COINS", "1000"}, {"NIVEL", "3"}, {"EXP", "1.5"}, {"WIN_XP", points}};
    if (seq > 0) fields.emplace_back("SEQ", std::to_string(seq));
    return post_as(server, account, "v2_user_rank.php", fields);
}

// Position of `key` in the answer's text, to check the order the game applies keys in.
inline std::size_t key_position(const std::string& body, const std::string& key) {
    return body.find("\"" + key + "\":");
}

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = temp_database(::testing::UnitTest::GetInstance()->current_test_info()->name());
        server_ = start_server(path_);
        ASSERT_TRUE(server_);
    }
    EmbeddedServer& server() { return *server_; }
    std::string admin(const std::vector<std::string>& args) { return server_->admin(args); }

    std::string path_;
    std::unique_ptr<EmbeddedServer> server_;
};

}  // namespace zel::server::testing
