// Feeds arbitrary bytes to the preferences store as its settings file: the check of whether a file is a
// settings file and Qt's reader behind it never crash; a file that is not one is moved aside; and whatever the
// store opened, a value it writes is in a file the next start opens (not moved aside) and reads back, or the
// save is refused and the file left as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/logger.h"
#include "platform/preferences_store.h"
#include "platform/scheduler.h"

namespace {
struct Env {
    Env() {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QCoreApplication(argc, argv);
        setScheduler(&clock);
        logger().setThreshold(Logger::Level::off);
    }
    QCoreApplication* app;
    FakeScheduler clock;
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/corvane-fuzz-XXXXXX")
                                                                 : QDir::tempPath() + QStringLiteral("/corvane-fuzz-XXXXXX")};
};

int setAsideCount(const QDir& folder) {
    return int(folder.entryList({QStringLiteral("*.unreadable-*")}, QDir::Files | QDir::Hidden).size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Env env;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool settingsText = QSettingsPreferencesStore::isSettingsText(bytes);

    QDir folder(env.dir.path() + QStringLiteral("/settings"));
    folder.removeRecursively();
    QDir().mkpath(folder.path());
    // Qt keeps what it read of a settings file per path in the process and takes a file rewritten at the same
    // size within its time stamp's resolution for unchanged; each start reads a path no reader here has read.
    static int runs = 0;
    const QString path = folder.path() + QStringLiteral("/settings-%1.ini").arg(++runs);
    const QString nextStart = folder.path() + QStringLiteral("/next-%1.ini").arg(runs);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) std::abort();
    }
    const QString key = QStringLiteral("fuzz/written");
    const QString value = QStringLiteral("value %1").arg(size);
    {
        QSettingsPreferencesStore store(path);
        if (!settingsText && setAsideCount(folder) != 1) std::abort();
        (void)store.getString(QStringLiteral("flutter.language"));
        (void)store.getInt(QStringLiteral("flutter.selectedIndex"));
        store.setString(key, value);
        store.sync();
        if (!store.isSynced()) {
            // A save refused as not written whole (what Qt read does not come back the same) leaves the file as
            // it was; that refusal is the store's, logged; nothing may be lost.
            QFile kept(path);
            if (!settingsText || !kept.open(QIODevice::ReadOnly) || kept.readAll() != bytes) std::abort();
            return 0;
        }
    }
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly) || !QSettingsPreferencesStore::isSettingsText(written.readAll()))
        std::abort();
    if (!QFile::copy(path, nextStart)) std::abort();
    const int asideBefore = setAsideCount(folder);
    QSettingsPreferencesStore next(nextStart);
    if (setAsideCount(folder) != asideBefore) std::abort();
    if (next.getString(key) != value) std::abort();
    return 0;
}
