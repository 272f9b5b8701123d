// zelvano-server: the game server on a database, or one operator command against that database.
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "server/admin.h"
#include "server/http_server.h"
#include "server/postgres/postgres_database.h"
#include "server/rules/numbers.h"
#include "server/schema.h"
#include "server/storage/database.h"

namespace {

// Runs either a long-lived HTTP game server or one admin command, on a database whose schema is
// migrated before use. main reads the arguments from left to right into Options; the word admin
// ends that reading and hands the rest to admin_main. Serving then follows a fixed order: secret,
// database, blocked signals, service, bind, start, and a wait for SIGINT or SIGTERM. Status 2
// means a bad command line or no secret, 1 a failed database, admin command or bind.
const char* usage =
    "usage: zelvano-server [options]             serve the game\n"
    "       zelvano-server admin [--db URL] COMMAND ...   one operator command (admin --help lists them)\n"
    "options:\n"
    "  --listen ADDR        address to listen on (default 127.0.0.1)\n"
    "  --port N             port (default 0: any free one; the line 'listening http://ADDR:PORT/' says "
    "which)\n"
    "  --db URL             sqlite:PATH (default sqlite:zelvano-server.db) or postgresql://...\n"
    "  --secret-file FILE   file holding the shared secret (else the environment's ZELVANO_PASW)\n"
    "  --threads N          worker threads (default 16)\n"
    "  --worker-nice N      how much lower than the database writer the workers are scheduled, 0 to 19\n"
    "                       (default 5)\n"
    "  --poll SECONDS       seconds between the game's ranking uploads (default 5)\n"
    "  --help               this text\n";

// The defaults are written out again in `usage`, so a change here needs the same change there.
struct Options {
    std::string listen = "127.0.0.1";
    int port = 0;
    std::string db = "sqlite:zelvano-server.db";
    std::string secret_file;
    int threads = 16;
    int worker_nice = 5;
    double poll = 5;
};

// Both bounds are accepted, and `out` is left alone on refusal. The range check comes before the
// cast, so a value too large for an int never reaches it.
bool read_int(const std::string& text, int lo, int hi, int& out) {
    auto v = zel::server::parse_integer(text);
    if (!v || *v < lo || *v > hi) return false;
    out = static_cast<int>(*v);
    return true;
}

// Null means the reason has already been printed, so callers only choose the exit status. An
// exception from migrate ends the same way as a failed open.
std::unique_ptr<zel::server::Database> open_and_migrate(const std::string& url) {
    std::string error;
    auto db = zel::server::open_database(url, &error);
    if (!db) {
        std::cerr << "zelvano-server: " << error << "\n";
        return nullptr;
    }
    try {
        zel::server::migrate(*db, zel::server::server_migrations());
    } catch (const std::exception& e) {
        std::cerr << "zelvano-server: database schema: " << e.what() << "\n";
        return nullptr;
    }
    return db;
}

int admin_main(std::vector<std::string> args, std::string db_url) {
    // Here --db counts only ahead of the command, and it replaces the URL passed in by main.
    if (args.size() >= 2 && args[0] == "--db") {
        db_url = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    // Help is answered before the database is opened, so it needs none and migrates nothing.
    if (args.empty() || args[0] == "--help" || args[0] == "help") {
        std::cout << "zelvano-server admin [--db URL] COMMAND ...\n" << zel::server::admin_help();
        return 0;
    }
    auto db = open_and_migrate(db_url);
    if (!db) return 1;
    std::string answer = zel::server::run_admin(*db, args);
    std::cout << answer << "\n";
    // The status is read off the answer's text: only an answer that starts with "error:" gives 1.
    return answer.rfind("error:", 0) == 0 ? 1 : 0;
}

// An empty result comes with `error` set, and main relies on that. A --secret-file that cannot be
// read or is blank does not fall back to the environment.
std::string read_secret(const Options& o, std::string& error) {
    if (!o.secret_file.empty()) {
        std::ifstream in(o.secret_file);
        if (!in) {
            error = "cannot read the secret file " + o.secret_file;
            return {};
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string secret = ss.str();
        // Line ends left by an editor are not part of the secret: "abc \r\n" becomes "abc". The
        // environment's value below is not trimmed.
        while (!secret.empty() && (secret.back() == '\n' || secret.back() == '\r' || secret.back() == ' ')) {
            secret.pop_back();
        }
        if (secret.empty()) error = "the secret file " + o.secret_file + " is empty";
        return secret;
    }
    const char* env = std::getenv("ZELVANO_PASW");
    if (!env || !*env) {
        error = "no shared secret: give --secret-file FILE or set ZELVANO_PASW";
        return {};
    }
    return env;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options o;
    zel::server::install_postgresql_storage({});
    if (!args.empty() && args[0] == "admin") {
        // "--db" may come before "admin" too.
        return admin_main({args.begin() + 1, args.end()}, o.db);
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i onto it, so the loop goes on
        // after it. `a` still names the option, as it was bound before the move.
        auto value = [&](const char* what) -> std::string {
            if (i + 1 >= args.size()) {
                std::cerr << "zelvano-server: " << a << " wants " << what << "\n";
                std::exit(2);
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        } else if (a == "--listen") {
            o.listen = value("an address");
        } else if (a == "--port") {
            if (!read_int(value("a port"), 0, 65535, o.port)) {
                std::cerr << "zelvano-server: --port wants 0 to 65535\n";
                return 2;
            }
        } else if (a == "--db") {
            o.db = value("a database URL");
        } else if (a == "--secret-file") {
            o.secret_file = value("a file");
        } else if (a == "--threads") {
            if (!read_int(value("a number"), 1, 1024, o.threads)) {
                std::cerr << "zelvano-server: --threads wants 1 to 1024\n";
                return 2;
            }
        } else if (a == "--worker-nice") {
            if (!read_int(value("a number"), 0, 19, o.worker_nice)) {
                std::cerr << "zelvano-server: --worker-nice wants 0 to 19\n";
                return 2;
            }
        } else if (a == "--poll") {
            auto v = zel::server::parse_decimal(value("seconds"));
            if (!v || *v < 1 || *v > 300) {
                std::cerr << "zelvano-server: --poll wants 1 to 300 seconds\n";
                return 2;
            }
            o.poll = *v;
        } else if (a == "admin") {
            // In `--db sqlite:a.db admin X`, admin is args[2], o.db is already set, and admin_main
            // gets the list from args[3].
            return admin_main({args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end()}, o.db);
        } else {
            std::cerr << "zelvano-server: unknown option " << a << " (see --help)\n";
            return 2;
        }
    }
    zel::server::PostgresOptions pg;
    pg.pool_size = o.threads;  // one connection per worker at most
    zel::server::install_postgresql_storage(pg);
    std::string error;
    // The secret is checked before the database is opened, so a start without one changes no
    // schema.
    std::string secret = read_secret(o, error);
    if (secret.empty()) {
        std::cerr << "zelvano-server: " << error << "\n";
        return 2;
    }
    auto db = open_and_migrate(o.db);
    if (!db) return 1;

    // Signals are taken by the main thread only; the server's threads start with them blocked.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // A new thread inherits its creator's mask, so this must come before bind and start. sigwait
    // also needs the signals blocked; one that arrives during start-up stays pending until then.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    // Static, so the logger can use it without a capture. The lock keeps lines logged by different
    // threads whole.
    static std::mutex log_mutex;
    zel::server::ServiceOptions service_options;
    service_options.pasw = secret;
    service_options.poll_seconds = o.poll;
    service_options.log = [](std::string_view line) {
        std::lock_guard<std::mutex> lock(log_mutex);
        std::cerr << line << "\n";
    };
    // Locals are destroyed in reverse order: server, then service, then database. Keep the
    // declarations in this order.
    zel::server::GameService service(*db, service_options);
    zel::server::HttpOptions http;
    http.listen = o.listen;
    http.port = o.port;
    http.threads = o.threads;
    http.worker_nice = o.worker_nice;
    auto server = zel::server::HttpServer::bind(service, http, &error);
    if (!server) {
        std::cerr << "zelvano-server: " << error << "\n";
        return 1;
    }
    server->start();
    // endl flushes, so a program reading this through a pipe learns the port at once.
    std::cout << "listening " << server->base_url() << std::endl;
    std::cerr << "database " << db->describe() << "\n";
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    server->stop();
    return 0;
}
