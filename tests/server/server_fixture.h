// A game server on a fresh database, reached over real HTTP on loopback, with the posting and
// account helpers the endpoint tests share.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

// A fresh database for one test: a temporary SQLite file, or a new database in the PostgreSQL cluster
// CTest started when the same tests run on that storage (each test program links the one it runs on).
std::string temp_database(const std::string& name);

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

std::unique_ptr<EmbeddedServer> start_server(const std::string& path);

// One POST over loopback; status -1 when no answer came.
HttpAnswer post_to(EmbeddedServer& server, const std::string& endpoint, const std::string& body,
                   const std::string& token = "");

Account create_account(EmbeddedServer& server, const std::string& install = "");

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
