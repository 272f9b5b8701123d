/*
 * Builds a P-256 authority and a server certificate in memory with OpenSSL, then writes them out
 * as PEM. Each certificate starts from new_cert, then gets its issuer, its extensions and last its
 * signature, which covers everything set before it. The authority's private key is never written,
 * so nothing more can be signed once the call returns. The files stay on disk until
 * remove_test_certificates is called.
 */
#include "net/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace zel::test {

namespace {

// The caller owns the returned key and frees it with EVP_PKEY_free.
EVP_PKEY* new_key() {
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_EC, nullptr);
    if (!ctx || EVP_PKEY_keygen_init(ctx) <= 0 ||
        EVP_PKEY_CTX_set_ec_paramgen_curve_nid(ctx, NID_X9_62_prime256v1) <= 0 ||
        EVP_PKEY_keygen(ctx, &key) <= 0)
        throw std::runtime_error("test certificates: no key");
    EVP_PKEY_CTX_free(ctx);
    return key;
}

// `value` uses OpenSSL's configuration syntax, where a leading "critical," marks the extension
// critical. X509_add_ext stores a copy, so the extension made here is freed.
void add_ext(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("test certificates: bad extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* new_cert(EVP_PKEY* key, const char* cn, long serial) {
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago until a day from now, which tolerates a slightly different clock.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600L * 24);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1,
                               0);
    return cert;
}

// A null certificate or key is skipped. The key is written unencrypted, so it loads without a
// password.
void write_pem(const std::string& path, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) throw std::runtime_error("test certificates: cannot write " + path);
    if (cert) PEM_write_X509(f, cert);
    if (key) PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

}  // namespace

TestCertificates make_test_certificates(const std::string& host) {
    TestCertificates c;
    c.dir = (std::filesystem::temp_directory_path() / ("zelvano-tls-" + std::to_string(getpid()) + "-" +
                                                       std::to_string(reinterpret_cast<std::uintptr_t>(&c))))
                .string();
    std::filesystem::create_directories(c.dir);
    c.ca_file = c.dir + "/ca.pem";
    c.server_cert = c.dir + "/server.pem";
    c.server_key = c.dir + "/server.key";

    EVP_PKEY* ca_key = new_key();
    X509* ca = new_cert(ca_key, "Zelvano test authority", 1);
    // Naming itself as issuer makes the authority a self-signed root.
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    add_ext(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    add_ext(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    X509_sign(ca, ca_key, EVP_sha256());

    EVP_PKEY* key = new_key();
    X509* cert = new_cert(key, host.c_str(), 2);
    X509_set_issuer_name(cert, X509_get_subject_name(ca));
    // TLS clients match the host name against this entry. It is a DNS entry, so `host` should be a
    // name, not an IP address.
    add_ext(cert, ca, NID_subject_alt_name, ("DNS:" + host).c_str());
    add_ext(cert, ca, NID_ext_key_usage, "serverAuth");
    // Signed with the authority's key, not the server's own; that is what links the two.
    X509_sign(cert, ca_key, EVP_sha256());

    write_pem(c.ca_file, ca, nullptr);
    write_pem(c.server_cert, cert, nullptr);
    write_pem(c.server_key, nullptr, key);
    X509_free(cert);
    X509_free(ca);
    EVP_PKEY_free(key);
    EVP_PKEY_free(ca_key);
    return c;
}

void remove_test_certificates(const TestCertificates& c) {
    std::error_code ec;
    // With an error code passed in, a folder that is missing or cannot be removed does not throw.
    std::filesystem::remove_all(c.dir, ec);
}

}  // namespace zel::test
