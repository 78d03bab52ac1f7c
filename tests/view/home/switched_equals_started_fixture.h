// A page after a live switch of language, or of the selected device to another edition, equals the same page
// of a run started in that state: the texts, colours (palette and style sheet), fonts and geometry of every
// visible widget, on every section, settings pane and firmware page of both layouts. The firmware pages run
// against the loopback HTTPS server.
#pragma once
#include <optional>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include "support/loopback_network_fixture.h"
#include "view/common/my_app_bar.h"
#include "view/theme/elevated_button.h"
#include "view/phone/phone_home_fixture.h"
#include "view_model/firmware_update_service.h"

namespace switchcheck {
using Profile = VirtualTransmitter::Profile;
using S = FirmwareUpdateScreenType;

const QString kLumenfall = QStringLiteral("TK-VRM20X Lumenfall");
const QString kDuskmire = QStringLiteral("TK-VRM20X Duskmire");
const QString kVrm40 = QStringLiteral("TK-VRM40 Living room");

struct State {
    const char* locale;
    QString device;
};
struct Case {
    const char* name;
    bool phone;
    State from;
    State to;
    // The window's size (the layout's usual one when empty).
    QSize size{};
    // The settings pane shown while switching (the control page when none), as a user switches the language on
    // the about pane and goes back.
    std::optional<SettingSubDisplay> switchOn{};
    // Both devices show their front and rear equalisers apart.
    bool separateEq = false;
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

inline QString colours(const QPalette& p) {
    QStringList out;
    for (QPalette::ColorRole r : {QPalette::WindowText, QPalette::Window, QPalette::Button, QPalette::ButtonText,
                                  QPalette::Text, QPalette::Base, QPalette::Highlight, QPalette::Link})
        out << p.color(r).name(QColor::HexArgb);
    return out.join(QLatin1Char(','));
}

// One line per visible widget: class, name, place and size in the window, text, font, colours, style sheet.
inline QStringList shot(QWidget* root) {
    QStringList out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const QPoint at = w->mapTo(root, QPoint());
        QString line = QStringLiteral("%1 '%2' %3,%4 %5x%6")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                           .arg(at.x())
                           .arg(at.y())
                           .arg(w->width())
                           .arg(w->height());
        if (auto* l = qobject_cast<QLabel*>(w)) line += QStringLiteral(" text='") + l->text() + QLatin1Char('\'');
        else if (auto* b = qobject_cast<QAbstractButton*>(w)) line += QStringLiteral(" text='") + b->text() + QLatin1Char('\'');
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            line += QStringLiteral(" text='") + e->text() + QStringLiteral("' hint='") + e->placeholderText() + QLatin1Char('\'');
        if (auto* f = qobject_cast<ShrinkToFitLabel*>(w))
            line += QStringLiteral(" text='") + f->text() + QStringLiteral("' ink=") + f->textStyle().color.name(QColor::HexArgb);
        if (auto* b = qobject_cast<ElevatedButton*>(w)) {
            const ButtonStyle& st = b->buttonStyle();
            line += QStringLiteral(" face=") + st.background.name(QColor::HexArgb) + QLatin1Char('/') +
                    st.borderColor.name(QColor::HexArgb) + QLatin1Char('/') +
                    (st.foreground ? st.foreground->name(QColor::HexArgb) : QString());
            if (b->textStyle()) line += QStringLiteral(" ink=") + b->textStyle()->color.name(QColor::HexArgb);
        }
        line += QStringLiteral(" font=") + w->font().toString();
        line += QStringLiteral(" pal=") + colours(w->palette());
        if (!w->styleSheet().isEmpty()) line += QStringLiteral(" ss=") + w->styleSheet();
        out << line;
    }
    out.sort();
    return out;
}

class SwitchedEqualsStartedTest : public PhoneHomeFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        PhoneHomeFixture::SetUp();
        ASSERT_TRUE(server.isListening());
        installLoopbackNetwork(client, server);
        privacyPolicyAgreementNotifier().set(true);
        connect(Profile::vrm40, kVrm40);
        // The two editions, each with a new firmware published, so the banners show.
        for (const auto& [uuid, region] : {std::pair{kLumenfall, Region::lumenfall}, std::pair{kDuskmire, Region::duskmire}}) {
            putRecord(uuid, [&, region = region](CorvaneModel& m) {
                m.name = uuid;
                m.model = Model::tkvrm20x;
                m.region = region;
                m.isNewFirmwareAvailable = true;
                m.isNewFirmwareAvailableButtonVisible = true;
            });
        }
    }
    void TearDown() override {
        app.reset();
        firmwareUpdateServiceProvider().setScreen(S::top);
        settingSubDisplayProvider().set(SettingSubDisplay::init);
        PhoneHomeFixture::TearDown();
        removeLoopbackNetwork();
    }

    void settle() {
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            run(300);
        }
    }
    void enter(const State& s) {
        localeProvider().set(QString::fromLatin1(s.locale));
        vm().selectCorvane(s.device);
        settle();
    }
    void open(bool phone, QSize size = {}) {
        if (phone) openPhoneHome(size.isEmpty() ? QSize(414, 896) : size);
        else openHome(size.isEmpty() ? QSize(1024, 768) : size);
        settle();
    }
    void show(NavigationSection s) {
        navigationProvider().set(s);
        settle();
    }

    // Every section, every settings pane and every firmware page, in one order, shot after each.
    std::map<QString, QStringList> visitAll() {
        std::map<QString, QStringList> shots;
        show(NavigationSection::control);
        shots[QStringLiteral("control")] = shot(app.get());
        show(NavigationSection::settings);
        for (auto [name, sub] : {std::pair{"settings", SettingSubDisplay::init}, std::pair{"about", SettingSubDisplay::aboutApp},
                                 std::pair{"product", SettingSubDisplay::productInfo},
                                 std::pair{"select", SettingSubDisplay::selectDevice},
                                 std::pair{"help", SettingSubDisplay::helpWebsite}}) {
            settingSubDisplayProvider().set(sub);
            settle();
            shots[QString::fromLatin1(name)] = shot(app.get());
        }
        settingSubDisplayProvider().set(SettingSubDisplay::init);
        show(NavigationSection::firmwareUpdate);
        for (auto [name, screen] : {std::pair{"firmware top", S::top}, std::pair{"firmware download", S::download},
                                    std::pair{"firmware transmitter", S::transmitter},
                                    std::pair{"firmware neck speaker", S::neckspeaker},
                                    std::pair{"firmware up to date", S::upToDate}, std::pair{"firmware error", S::error}}) {
            firmwareUpdateServiceProvider().setScreen(screen);
            settle();
            shots[QString::fromLatin1(name)] = shot(app.get());
        }
        firmwareUpdateServiceProvider().setScreen(S::top);
        show(NavigationSection::control);
        return shots;
    }

    // Switched live from `from` to `to`, then built afresh in `to`: every page shot equal.
    void switchedEqualsStarted() {
        const Case& c = GetParam();
        if (c.separateEq) {
            for (const State* s : {&c.from, &c.to}) {
                vm().selectCorvane(s->device);
                vm().actions().updateDisplayBothFrontRearEq(false);
            }
        }
        enter(c.from);
        open(c.phone, c.size);
        visitAll();
        if (c.switchOn) {
            show(NavigationSection::settings);
            settingSubDisplayProvider().set(*c.switchOn);
            settle();
        }
        enter(c.to);
        if (c.switchOn) {
            settingSubDisplayProvider().set(SettingSubDisplay::init);
            show(NavigationSection::control);
        }
        const auto switched = visitAll();

        app.reset();
        settle();
        enter(c.to);
        open(c.phone, c.size);
        visitAll();
        const auto started = visitAll();

        for (const auto& [page, fresh] : started) {
            SCOPED_TRACE(page.toStdString());
            const QStringList& live = switched.at(page);
            QStringList onlyLive, onlyFresh;
            for (const QString& l : live)
                if (!fresh.contains(l)) onlyLive << l;
            for (const QString& l : fresh)
                if (!live.contains(l)) onlyFresh << l;
            EXPECT_TRUE(onlyLive.isEmpty() && onlyFresh.isEmpty())
                << "after the switch only:\n  " << onlyLive.mid(0, 20).join(QStringLiteral("\n  ")).toStdString()
                << "\nfresh start only:\n  " << onlyFresh.mid(0, 20).join(QStringLiteral("\n  ")).toStdString();
        }
    }

    LoopbackHttpsServer server;
    QtHttpClient client;
};

const State enLumenfall{"en", kLumenfall}, jaLumenfall{"ja", kLumenfall};
const State enDuskmire{"en", kDuskmire}, jaDuskmire{"ja", kDuskmire}, enVrm40{"en", kVrm40}, jaVrm40{"ja", kVrm40};

}  // namespace switchcheck
