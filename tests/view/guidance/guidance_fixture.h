#pragma once
// The guidance pages inside the application's root (so the route observer runs) on the fake clock, with
// the browser recording, a chosen platform kind and language, and helpers to reach the pages' parts.
#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QRadioButton>
#include <QToolButton>

#include "l10n/app_localizations.h"

#include "platform/browser_opener.h"
#include "platform/platform_kind.h"
#include "state/providers.h"
#include "view/common/message_bar_host_widget.h"
#include "view/guidance/add_device_screens.h"
#include "view/guidance/bluetooth_screens.h"
#include "view/guidance/guidance_progress.h"
#include "view/guidance/pairing_guidance_screens.h"
#include "view/shell/my_app.h"
#include "view/shell/shell_fixture.h"

class GuidanceTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        browserOpener().setRecordingForTesting(true);
        setPlatformKindForTesting(PlatformKind::linux);
        localeProvider().set(QStringLiteral("en"));
        bluetoothPairingGuidanceProvider().set(false);
        app = std::make_unique<MyApp>(QString(), services());
        app->resize(1024, 768);
        app->show();
        nav()->pushNamed(QStringLiteral("/home"));
    }
    void TearDown() override {
        app.reset();
        resetPlatformKindForTesting();
        browserOpener().setRecordingForTesting(false);
        localeProvider().set(QStringLiteral("en"));
        ShellTest::TearDown();
    }

    Navigator* nav() const { return app->navigator(); }
    QWidget* top() const { return nav()->currentRoute()->page(); }
    QString topName() const { return top()->objectName(); }
    template <class T>
    T* page() const {
        auto* p = qobject_cast<T*>(top());
        if (!p) p = top()->findChild<T*>();
        return p;
    }
    // Lets the frame lay out and the tasks due now run.
    void settle() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        clock->runPending();
        QApplication::processEvents();
    }
    static GuidanceBaseScreen* frameOf(QWidget* w) {
        if (auto* f = qobject_cast<GuidanceBaseScreen*>(w)) return f;
        return w->findChild<GuidanceBaseScreen*>();
    }
    // The visible texts of a widget's labels, in order.
    static QStringList texts(QWidget* w) {
        QStringList out;
        for (auto* l : w->findChildren<QLabel*>())
            if (!l->text().isEmpty() && l->parentWidget() && l->isVisibleTo(w)) out << l->text();
        return out;
    }
    static QStringList pictures(QWidget* w) {
        QStringList out;
        for (auto* i : w->findChildren<AssetImageWidget*>())
            if (i->isVisibleTo(w)) out << i->assetPath();
        return out;
    }
    static void tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

    std::unique_ptr<MyApp> app;
};
