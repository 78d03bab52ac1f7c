#pragma once
// A keyring for SodiumEncryptedStore that holds at most one entry and can be made unreachable or silent (no
// answer, as with an unlock prompt nobody answers). Header only, so the platform tests can use it too.
#include <optional>

#include <QByteArray>

#include "platform/encrypted_store.h"

class FakeKeyring : public KeyringAccess {
public:
    enum class State { answers, unreachable, silent };
    State state = State::answers;
    std::optional<QByteArray> entry;
    int reads = 0;
    int writes = 0;

    Answer read(int) override {
        ++reads;
        if (state == State::unreachable) return {Answer::Kind::failed, {}, QStringLiteral("no session bus")};
        if (state == State::silent) return {Answer::Kind::noAnswer, {}, QStringLiteral("no answer")};
        if (!entry) return {Answer::Kind::notFound, {}, {}};
        return {Answer::Kind::key, *entry, {}};
    }

    Answer write(const QByteArray& text, int) override {
        ++writes;
        if (state == State::unreachable) return {Answer::Kind::failed, {}, QStringLiteral("no session bus")};
        if (state == State::silent) return {Answer::Kind::noAnswer, {}, QStringLiteral("no answer")};
        entry = text;
        return {Answer::Kind::key, {}, {}};
    }
};
