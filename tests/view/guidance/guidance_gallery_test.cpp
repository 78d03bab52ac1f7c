// Every guidance route builds its page in both languages on a desktop and a phone kind; with
// CORVANE_GALLERY_DIR set (scripts/gallery.sh) the desktop pages are saved there as
// guidance-<kind>-<lang>-<route>.png, the phone pages too when CORVANE_GALLERY_PHONE is set.
#include <QDir>

#include "view/guidance/guidance_fixture.h"

namespace {
// Visited under the linux kind. The order carries no meaning, because the loop goes back to /home
// after each route.
const char* kDesktopRoutes[] = {
    "/home/add_device/top", "/home/add_device/usb_connect", "/home/add_device/speaker_setting_guidance",
    "/home/pairing_guidance/top", "/home/pairing_guidance/first", "/home/pairing_guidance/transmitter",
    "/home/pairing_guidance/select_transmitter", "/home/pairing_guidance/transmitter_ble",
    "/home/pairing_guidance/result_ok", "/home/pairing_guidance/result_ng",
};
const char* kPhoneRoutes[] = {
    "/home/add_device/top", "/home/add_device/ready_for_device", "/home/add_device/pairing_guide",
    "/home/add_device/search_device", "/home/add_device/pairing_complete_ok", "/home/add_device/pairing_complete_ng",
    "/home/pairing_guidance/first", "/home/pairing_guidance/neckspeaker", "/home/pairing_guidance/transmitter",
    "/home/bluetooth_activation", "/home/bluetooth_activation2",
};
}  // namespace

class GuidanceGallery : public GuidanceTest {
protected:
    // Settles first so that the grab shows a laid-out page. The image must be non-null on every
    // run, while a file is written only when the directory variable is set and, on a phone kind,
    // the phone variable too.
    void shoot(const QString& name) {
        settle();
        const QImage image = app->grab().toImage();
        EXPECT_FALSE(image.isNull());
        const QString dir = isDesktopPlatform() || qEnvironmentVariableIsSet("CORVANE_GALLERY_PHONE")
                                ? qEnvironmentVariable("CORVANE_GALLERY_DIR")
                                : QString();
        if (!dir.isEmpty()) image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
    // Takes the route by value because remove and replace edit the string in place:
    // "/home/add_device/top" becomes "add_device-top", which holds no slash that would name a
    // subfolder.
    static QString fileName(QString route) { return route.remove(QStringLiteral("/home/")).replace('/', '-'); }
};

TEST_F(GuidanceGallery, EveryPageBuildsInBothLanguages) {
    for (const char* lang : {"en", "ja"}) {
        localeProvider().set(QString::fromLatin1(lang));
        // Inside the tuples the route arrays decay to pointers and lose their length, so each
        // tuple carries its count. That decay also gives both tuples one type, which the braced
        // list needs.
        for (auto [kind, routes, count] : {std::tuple{PlatformKind::linux, kDesktopRoutes, std::size(kDesktopRoutes)},
                                           std::tuple{PlatformKind::android, kPhoneRoutes, std::size(kPhoneRoutes)}}) {
            setPlatformKindForTesting(kind);
            for (size_t i = 0; i < count; ++i) {
                const QString route = QString::fromLatin1(routes[i]);
                nav()->pushNamed(route);
                // Depth 2 is the home page plus the page just pushed, so a route that did not open
                // stops the test here and names itself.
                ASSERT_EQ(nav()->depth(), 2) << routes[i];
                shoot(QStringLiteral("guidance-%1-%2-%3").arg(platformKindName(kind), lang, fileName(route)));
                nav()->popUntil(QStringLiteral("/home"));
                settle();
            }
        }
        setPlatformKindForTesting(PlatformKind::android);
        // This screen is built directly instead of through a route. It has no parent, so it gets
        // its size by hand and is deleted after the grab.
        auto* activation = new BluetoothActivationScreen;
        activation->resize(1024, 736);
        const QImage image = activation->grab().toImage();
        const QString dir = qEnvironmentVariableIsSet("CORVANE_GALLERY_PHONE") ? qEnvironmentVariable("CORVANE_GALLERY_DIR") : QString();
        if (!dir.isEmpty()) image.save(QDir(dir).filePath(QStringLiteral("guidance-android-%1-activation.png").arg(lang)));
        delete activation;
    }
}
