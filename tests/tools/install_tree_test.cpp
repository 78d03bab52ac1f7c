// `cmake --install` into a temporary DESTDIR puts the program, its audio module, its desktop entry, the icons,
// the AppStream metainfo, the udev rule, the copyright file, the Debian changelog and the manual page where the
// program, the desktop, udev, man and Debian look for them, and the desktop and AppStream validators accept the
// installed files.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/audio_module.h"

namespace {
const QString kAppId = QStringLiteral("com.halvetra.CorvaneEngine");

// Runs a program; returns its exit code (-1 when it could not run) and its merged output.
int run(const QString& program, const QStringList& args, QString* output, const QProcessEnvironment& env = {}) {
    QProcess p;
    if (!env.isEmpty()) p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(30000) || !p.waitForFinished(240000)) return -1;
    *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
}  // namespace

TEST(InstallTree, InstallsTheDesktopApplicationUnderThePrefix) {
    QTemporaryDir dest;
    ASSERT_TRUE(dest.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), dest.path());
    QString out;
    ASSERT_EQ(run(QStringLiteral(CORVANE_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(CORVANE_BUILD_DIR), QStringLiteral("--prefix"),
                   QStringLiteral("/usr")},
                  &out, env),
              0)
        << out.toStdString();
    const QString root = dest.path() + QStringLiteral("/usr");

    const QFileInfo binary(root + QStringLiteral("/bin/corvane-engine"));
    EXPECT_TRUE(binary.isFile() && binary.isExecutable()) << binary.filePath().toStdString();
    // The installed program finds every library it links (a build with shared layers installs its own): started
    // without a display it gets as far as saying so.
    QProcessEnvironment bare;
    bare.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    bare.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    EXPECT_EQ(run(binary.filePath(), {}, &out, bare), 1) << out.toStdString();
    EXPECT_EQ(out, QStringLiteral("no display: set DISPLAY or WAYLAND_DISPLAY, or run under xvfb-run\n"));

    // The audio module in the private library folder, where the installed program looks for it, and it loads.
    const QStringList modulePaths = AudioModule::defaultPaths(binary.absolutePath());
    ASSERT_EQ(modulePaths.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(modulePaths[0])) << "nothing but the program in bin/";
    EXPECT_TRUE(QFileInfo(modulePaths[1]).isFile()) << modulePaths[1].toStdString();
    EXPECT_TRUE(modulePaths[1].contains(QStringLiteral("/lib"))) << modulePaths[1].toStdString();
    AudioModule module(modulePaths);
    EXPECT_NE(module.backend(), nullptr);

    // The manual page and the Debian changelog, gzip-compressed where man and Debian look for them.
    for (const char* path : {"/share/man/man1/corvane-engine.1.gz", "/share/doc/corvane-engine/changelog.gz"}) {
        QFile f(root + QString::fromLatin1(path));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path;
        EXPECT_TRUE(f.read(2) == QByteArray("\x1f\x8b")) << path;
    }

    const QString desktop = root + QStringLiteral("/share/applications/") + kAppId + QStringLiteral(".desktop");
    QFile entry(desktop);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly)) << desktop.toStdString();
    const QString text = QString::fromUtf8(entry.readAll());
    for (const char* line : {"Name=CORVANE Engine", "Exec=corvane-engine", "Icon=com.halvetra.CorvaneEngine",
                             "Categories=AudioVideo;Audio;\n", "GenericName[ja]=",
                             "Comment[ja]=", "GenericName=", "Comment="})
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;

    // Every usual size is a PNG of that size; the drawing itself is the scalable one.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        SCOPED_TRACE(size);
        const QImage icon(QStringLiteral("%1/share/icons/hicolor/%2x%2/apps/%3.png").arg(root).arg(size).arg(kAppId));
        ASSERT_FALSE(icon.isNull());
        EXPECT_EQ(icon.size(), QSize(size, size));
        EXPECT_TRUE(icon.hasAlphaChannel());
    }
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/share/icons/hicolor/scalable/apps/") + kAppId +
                                  QStringLiteral(".svg")));

    const QString metainfo = root + QStringLiteral("/share/metainfo/") + kAppId + QStringLiteral(".metainfo.xml");
    QFile meta(metainfo);
    ASSERT_TRUE(meta.open(QIODevice::ReadOnly)) << metainfo.toStdString();
    const QString metaText = QString::fromUtf8(meta.readAll());
    EXPECT_TRUE(metaText.contains(QStringLiteral("<release version=\"%1\"").arg(QStringLiteral(CORVANE_VERSION))));
    EXPECT_FALSE(metaText.contains('@')) << "every placeholder was filled";

    QFile rule(root + QStringLiteral("/lib/udev/rules.d/70-corvane.rules"));
    ASSERT_TRUE(rule.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rule.readAll().contains("TAG+=\"uaccess\""));

    // The copyright file where Debian looks for it, in its machine-readable format: every stanza that names
    // files names a licence, and every licence named without its text has a stanza of its own with the text.
    QFile copyright(root + QStringLiteral("/share/doc/corvane-engine/copyright"));
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    const QStringList stanzas = QString::fromUtf8(copyright.readAll()).split(QStringLiteral("\n\n"));
    ASSERT_GE(stanzas.size(), 2);
    EXPECT_TRUE(stanzas.first().startsWith(
        QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
    QStringList named, withText;
    bool allFiles = false;
    for (const QString& stanza : stanzas.mid(1)) {
        const QStringList lines = stanza.trimmed().split('\n');
        QString licence, field;
        bool hasText = false, hasFiles = false;
        for (const QString& line : lines) {
            if (line.startsWith(' ')) {
                hasText |= field == QStringLiteral("License");  // a continuation line of the last field
                continue;
            }
            field = line.section(':', 0, 0);
            if (field == QStringLiteral("License")) licence = line.section(':', 1).trimmed();
            if (field == QStringLiteral("Files")) {
                hasFiles = true;
                allFiles |= line == QStringLiteral("Files: *");
            }
        }
        SCOPED_TRACE(lines.first().toStdString());
        EXPECT_FALSE(licence.isEmpty());
        if (hasFiles && !hasText) named << licence;
        if (hasText) withText << licence;
    }
    EXPECT_TRUE(allFiles) << "a stanza for every file";
    for (const QString& licence : named) EXPECT_TRUE(withText.contains(licence)) << licence.toStdString();

    // Nothing else: no headers or test programs, and libraries besides the audio module only in a build with
    // shared layers.
    QStringList files;
    const QDir base(dest.path());
    QStringList pending{dest.path()};
    while (!pending.isEmpty()) {
        QDir d(pending.takeFirst());
        for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (f.isDir()) pending << f.filePath();
            else files << base.relativeFilePath(f.filePath());
        }
    }
    const int layerLibraries = CORVANE_SHARED_LAYERS_INSTALLED ? 4 : 0;
    // ... and lintian's overrides of the package (the verbatim licence texts).
    EXPECT_TRUE(files.contains(QStringLiteral("usr/share/lintian/overrides/corvane-engine"))) << files.join(' ').toStdString();
    EXPECT_EQ(files.size(), 1 + 1 + 1 + 9 + 1 + 1 + 1 + 1 + 1 + 1 + 1 + layerLibraries) << files.join(' ').toStdString();
    EXPECT_EQ(files.filter(QStringLiteral(".so")).size(), 1 + layerLibraries) << files.join(' ').toStdString();

    // The validators of the desktop and of AppStream accept the installed files.
    const QString dfv = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    const QString asc = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (dfv.isEmpty() || asc.isEmpty()) GTEST_SKIP() << "desktop-file-utils or appstream missing (scripts/deps.sh)";
    // Not even a hint (such as more than one main category, which puts the entry in several menus).
    EXPECT_EQ(run(dfv, {desktop}, &out), 0) << out.toStdString();
    EXPECT_TRUE(out.trimmed().isEmpty()) << out.toStdString();
    EXPECT_EQ(run(asc, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo}, &out), 0) << out.toStdString();
}
