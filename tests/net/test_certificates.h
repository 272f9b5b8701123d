// A throwaway certificate authority and a server certificate it signed, written as PEM files for one
// test run, so TLS is tested with verification on against our own trust root.
#pragma once

#include <string>

namespace zel::test {

struct TestCertificates {
    std::string dir;
    std::string ca_file;      // the authority's certificate, for the client to trust
    std::string server_cert;  // for host name `host`, signed by the authority
    std::string server_key;
};

// Makes the files under a fresh temporary folder; `host` goes into the certificate's subject names.
TestCertificates make_test_certificates(const std::string& host);
void remove_test_certificates(const TestCertificates& c);

}  // namespace zel::test
