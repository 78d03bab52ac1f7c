#pragma once
// A test with the real HTTPS client against a loopback server that the test CA signs: the client is installed,
// the network settings point both hosts at the server, and everything is put back afterwards.
#include <gtest/gtest.h>

#include "model/firmware/firmware_download_info.h"
#include "platform/http_client.h"
#include "platform/network_settings.h"
#include "support/loopback_https_server.h"
#include "support/version_file_fixtures.h"

class LoopbackNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.isListening());
        client.setSslConfiguration(LoopbackHttpsServer::clientSslConfiguration());
        setHttpClient(&client);
        NetworkSettings& s = networkSettings();
        s.reset();
        s.setSalt(vfix::kSalt);
        s.setVersionHost(server.host());
        s.setSupportHost(server.host());
        FirmwareDownloadInfo::resetForTesting();
    }
    void TearDown() override {
        setHttpClient(nullptr);
        networkSettings().reset();
        FirmwareDownloadInfo::resetForTesting();
    }

    LoopbackHttpsServer server;
    QtHttpClient client;
};
