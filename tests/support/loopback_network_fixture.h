#pragma once
// A test with the real HTTPS client against a loopback server that the test CA signs: the client is installed,
// the network settings point both hosts at the server, and everything is put back afterwards.
#include <gtest/gtest.h>

#include "platform/http_client.h"
#include "platform/network_settings.h"
#include "support/loopback_https_server.h"
#include "support/version_file_fixtures.h"

// Installs client (trusting the test CA) and points the network settings' hosts at server.
inline void installLoopbackNetwork(QtHttpClient& client, const LoopbackHttpsServer& server) {
    client.setSslConfiguration(LoopbackHttpsServer::clientSslConfiguration());
    setHttpClient(&client);
    NetworkSettings& s = networkSettings();
    s.reset();
    s.setSalt(vfix::kSalt);
    s.setVersionHost(server.host());
    s.setSupportHost(server.host());
}

// Puts the client and the network settings back.
inline void removeLoopbackNetwork() {
    setHttpClient(nullptr);
    networkSettings().reset();
}

class LoopbackNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isListening());
        installLoopbackNetwork(client, server);
    }
    void TearDown() override { removeLoopbackNetwork(); }

    LoopbackHttpsServer server;
    QtHttpClient client;
};
