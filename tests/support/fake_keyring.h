#pragma once
// A keyring for SodiumEncryptedStore that holds at most one entry and can be made unreachable (no session bus),
// silent (no answer, as with an unlock prompt nobody answers), locked, absent from the bus or frozen. Each state
// answers what the system keyring answers in the same condition (tests/platform/keyring_answers_test.cpp holds the
// two side by side). Header only, so the platform tests can use it too.
#include <optional>

#include <QByteArray>

#include "platform/encrypted_store.h"

class FakeKeyring : public KeyringAccess {
public:
    // silent: no answer while the service still answers (an unlock prompt); frozen: no answer at all.
    enum class State { answers, unreachable, silent, locked, noService, frozen };
    State state = State::answers;
    std::optional<QByteArray> entry;
    int reads = 0;
    int writes = 0;
    int removes = 0;

    // The answer of a keyring that is not in the answering state, if it is not.
    std::optional<Answer> notAnswering() const {
        switch (state) {
        case State::answers: return std::nullopt;
        case State::unreachable: return Answer{Answer::Kind::noService, {}, QStringLiteral("no session bus")};
        case State::silent: return Answer{Answer::Kind::noAnswer, {}, QStringLiteral("no answer")};
        case State::locked: return Answer{Answer::Kind::locked, {}, QStringLiteral("collection locked")};
        case State::noService: return Answer{Answer::Kind::noService, {}, QStringLiteral("no Secret Service")};
        case State::frozen: return Answer{Answer::Kind::frozen, {}, QStringLiteral("keyring does not answer at all")};
        }
        return std::nullopt;
    }

    Answer remove(int) override {
        ++removes;
        if (auto a = notAnswering()) return *a;
        if (!entry) return {Answer::Kind::notFound, {}, {}};
        entry.reset();
        return {Answer::Kind::key, {}, {}};
    }

    Answer read(int) override {
        ++reads;
        if (auto a = notAnswering()) return *a;
        if (!entry) return {Answer::Kind::notFound, {}, {}};
        return {Answer::Kind::key, *entry, {}};
    }

    Answer write(const QByteArray& text, int) override {
        ++writes;
        if (auto a = notAnswering()) return *a;
        entry = text;
        return {Answer::Kind::key, {}, {}};
    }
};
