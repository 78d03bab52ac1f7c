// Feeds arbitrary bytes to the encrypted store as the file on disk: a file of any length, magic or nonce, and
// (the first byte's low bit set) any content sealed with the store's own key, so the JSON inside is reached
// too. Opening never crashes, a file that does not open is moved aside and the store starts empty, and
// whatever opened is written and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sodium.h>

#include "platform/encrypted_store.h"
#include "platform/logger.h"
#include "support/fake_keyring.h"

namespace {
constexpr char kMagic[] = {'C', 'V', 'E', 'S', 1};

struct Env {
    Env() {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        logger().setThreshold(Logger::Level::off);
        if (sodium_init() < 0) std::abort();
        randombytes_buf(key, sizeof key);
        keyText = QByteArray(reinterpret_cast<const char*>(key), sizeof key).toBase64();
    }
    QCoreApplication* app;
    // Files in memory where there is a tmpfs: thousands of inputs a second each write and rename files.
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/corvane-fuzz-XXXXXX")
                                                                 : QDir::tempPath() + QStringLiteral("/corvane-fuzz-XXXXXX")};
    unsigned char key[crypto_aead_xchacha20poly1305_ietf_KEYBYTES];
    QByteArray keyText;
};

QByteArray seal(const unsigned char* key, const QByteArray& plain, const uint8_t* nonceSeed, size_t seedSize) {
    constexpr size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
    QByteArray out(qsizetype(sizeof kMagic + nonceSize + size_t(plain.size()) +
                             crypto_aead_xchacha20poly1305_ietf_ABYTES),
                   '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    std::memcpy(bytes, kMagic, sizeof kMagic);
    for (size_t i = 0; i < nonceSize && i < seedSize; ++i) bytes[sizeof kMagic + i] = nonceSeed[i];
    unsigned long long sealed = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(bytes + sizeof kMagic + nonceSize, &sealed,
                                               reinterpret_cast<const unsigned char*>(plain.constData()),
                                               static_cast<unsigned long long>(plain.size()), bytes, sizeof kMagic,
                                               nullptr, bytes + sizeof kMagic, key);
    return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    if (size < 1) return 0;
    const bool sealed = data[0] & 1;
    const bool keyInFile = data[0] & 2;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    QDir folder(env.dir.path() + QStringLiteral("/store"));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    SodiumEncryptedStore::Options options;
    options.folder = folder.path();
    auto keyring = std::make_shared<FakeKeyring>();
    if (keyInFile) {
        options.useKeyring = false;
        QFile keyFile(folder.path() + QStringLiteral("/encrypted_store.key"));
        if (!keyFile.open(QIODevice::WriteOnly) || keyFile.write(env.keyText) != env.keyText.size()) std::abort();
    } else {
        keyring->entry = env.keyText;
    }
    options.keyring = keyring;
    {
        QFile file(folder.path() + QStringLiteral("/encrypted_store.dat"));
        if (!file.open(QIODevice::WriteOnly)) std::abort();
        const QByteArray bytes = sealed ? seal(env.key, rest, data + 1, size - 1) : rest;
        if (file.write(bytes) != bytes.size()) std::abort();
    }

    SodiumEncryptedStore store(options);
    std::optional<QString> value;
    try {
        value = store.read(QStringLiteral("list"));
    } catch (const CorvaneError&) {
        std::abort();  // the key is at hand and the folder writable: every file opens or is moved aside
    }
    if (!store.setAsidePath().isEmpty() && value) std::abort();
    // What was read is written back and read again by a fresh store over the same files.
    const QString written = value.value_or(QStringLiteral("[]")) + QStringLiteral("x");
    store.write(QStringLiteral("list"), written);
    SodiumEncryptedStore again(options);
    if (again.read(QStringLiteral("list")) != written) std::abort();
    return 0;
}
