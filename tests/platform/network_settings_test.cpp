// Network settings: reserved default hosts, environment overrides (only plain hosts), addresses, and the
// loggable form of an address without its host.
#include <gtest/gtest.h>

#include "platform/http_client.h"
#include "platform/network_settings.h"

namespace {

// Sets a variable for the length of a scope. The destructor unsets it and does not bring back an
// earlier value. Only the pointer to the name is kept, so the name must outlive the object, as a
// string literal does.
struct EnvVar {
    const char* name;
    EnvVar(const char* n, const char* value) : name(n) { qputenv(n, value); }
    ~EnvVar() { qunsetenv(name); }
};

TEST(NetworkSettings, DefaultsAreReservedNamesAndTheSaltHasEightCharacters) {
    // The defaults show only while no override is set in the environment, which is why EnvVar
    // removes its variables again.
    const NetworkSettings s;
    EXPECT_TRUE(s.versionHost().endsWith(".example"));
    EXPECT_TRUE(s.supportHost().endsWith(".example"));
    EXPECT_EQ(s.salt().size(), 8);
    // Printable ASCII without the space: 0x21 to 0x7E.
    for (QChar c : s.salt()) EXPECT_TRUE(c.unicode() > 0x20 && c.unicode() < 0x7F);
    EXPECT_EQ(s.appVersionTimeout(), Millis(5000));
    EXPECT_EQ(s.versionServerUrl("/vovizoz/CORVANE/tkvrm40_version.json").toString(),
              "https://versions.halvetra.example/vovizoz/CORVANE/tkvrm40_version.json");
}

TEST(NetworkSettings, EnvironmentNamesHostsAndTheExtraCa) {
    struct Case {
        const char* value;
        bool taken;
    };
    // A name or address with an optional port is taken. A path, user name, query, scheme or space
    // makes the whole value fall back to the default, with no attempt to cut out the usable part.
    const Case cases[] = {
        {"127.0.0.1:8443", true},  {"fw.example.test", true}, {"[::1]:9000", true},
        {"evil.test/path", false}, {"user@host.test", false}, {"host.test?x=1", false},
        {"https://host.test", false}, {"host test", false},
    };
    for (const auto& c : cases) {
        // Both variables are set before the settings object is made and are gone at the end of
        // each pass.
        EnvVar v("CORVANE_VERSION_HOST", c.value);
        EnvVar s("CORVANE_SUPPORT_HOST", c.value);
        const NetworkSettings n;
        EXPECT_EQ(n.versionHost(), c.taken ? QString(c.value) : NetworkSettings::defaultVersionHost()) << c.value;
        EXPECT_EQ(n.supportHost(), c.taken ? QString(c.value) : NetworkSettings::defaultSupportHost()) << c.value;
    }
    EnvVar v("CORVANE_VERSION_HOST", "127.0.0.1:8443");
    EnvVar ca("CORVANE_EXTRA_CA_FILE", "/tmp/ca.pem");
    const NetworkSettings n;
    // The port given in the override becomes part of the address, while the scheme stays https.
    EXPECT_EQ(n.versionServerUrl("/a/b.json").toString(), "https://127.0.0.1:8443/a/b.json");
    EXPECT_EQ(n.extraCaFile(), "/tmp/ca.pem");
}

TEST(NetworkSettings, EveryKindOfRequestHasItsLimits) {
    const NetworkSettings s;
    // 32 * 1024 is 32768 bytes.
    const RequestLimits version{Millis(15000), Millis(15000), 32 * 1024};
    EXPECT_EQ(s.versionFileLimits(), version);
    EXPECT_EQ(s.appVersionLimits(), (RequestLimits{Millis(5000), Millis(5000), 32 * 1024}));
    EXPECT_EQ(s.connectivityLimits().deadline, Millis(15000));
    // The eight-slot container's header and eight images of 8 MiB; ten minutes to come, and at least 1 KiB/s
    // over every 30 s (the other kinds compare equal above with no low-speed limit).
    EXPECT_EQ(s.imageLimits(), (RequestLimits{Millis(30000), Millis(600000), 64 + 8 * 8 * 1024 * 1024, 1024, Millis(30000)}));
}

TEST(HttpClient, LoggableAddressHasNoHost) {
    // The port goes together with the host; the path and the query stay.
    EXPECT_EQ(HttpClient::loggable(QUrl("https://secret.host.test:99/vovizoz/CORVANE/x.bin?a=1")),
              "/vovizoz/CORVANE/x.bin?a=1");
}

}  // namespace
