#pragma once
// Test-only TLS material (PEM texts): see test_tls.cpp.
namespace testtls {
extern const char* const caCert;
extern const char* const serverCert;
extern const char* const serverKey;
extern const char* const untrustedCert;
extern const char* const untrustedKey;
}  // namespace testtls
