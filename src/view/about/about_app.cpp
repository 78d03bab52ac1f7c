/*
 * Builds the about page as a column of rows that is thrown away and built anew whenever a value it
 * shows changes. A switch or language choice writes to a state holder, and the holder's watcher
 * calls rebuild(), so the rows need no update code of their own. What must outlive a rebuild, such
 * as the tap count and the open language panel, is kept in AboutApp. Two flows reach further: a
 * counted series of taps on the application name turns on diagnostic mode, and a confirmed reset
 * clears the stored data and then ends the application.
 */
#include "view/about/about_app.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "gen/assets.gen.h"
#include "l10n/app_localizations.h"
#include "model/repositories/corvane_list_manager.h"
#include "platform/app_info.h"
#include "platform/logger.h"
#include "platform/reset_latch.h"
#include "state/global_state_manager.h"
#include "platform/preferences_store.h"
#include "platform/write_leftovers.h"
#include "repositories/base_preferences_repository.h"
#include "services/mic_test/wav_file_manager.h"
#include "state/preferences_service.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/about/init_app_dialog.h"
#include "view/common/animated_blink.h"
#include "view/common/chevron_right_icon.h"
#include "view/navigation/keyboard_focus.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_app_bar.h"
#include "view/common/my_switch_list_tile.h"
#include "view/common/my_tooltip.h"
#include "view/common/tap_button.h"
#include "view/navigation/navigator.h"
#include "view/shared/legal_widgets.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view/util/window_service.h"

namespace {
constexpr int rowHeight = 56;
constexpr int panelIndent = 30;
constexpr int standardSnackBarS = 4;

// A button that runs a callback on a click (press and release inside it), Space or Return; named by text.
class Tappable : public TapButton {
public:
    Tappable(const QString& name, std::function<void()> onTap, QWidget* parent = nullptr)
        : TapButton(parent), _onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_TranslucentBackground);
        setAccessibleName(name);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (_onTap) Scheduler::runGuarded(_onTap, "about row");
        });
    }

private:
    std::function<void()> _onTap;
};

QLabel* label(const QString& text, QWidget* parent) {
    return plainTextLabel(text, MyTextStyles::displayPhoneEditLabel(), true, parent);
}

QHBoxLayout* rowLayout(QWidget* row) {
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16, 0, 16, 0);
    l->setSpacing(12);
    // A minimum rather than a fixed height, so a row can grow with taller text.
    row->setMinimumHeight(rowHeight);
    return l;
}

// The label of a switch row: the text and the information icon with the row's description.
QWidget* switchTitle(const QString& text, const QString& description) {
    auto* box = new QWidget;
    auto* l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    auto* t = label(text, box);
    // The text passes mouse events on to the tile, while the icon beside it keeps its own, which
    // its hint depends on.
    t->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(t);
    l->addWidget(new MyTooltipInfoIcon(description, box), 0, Qt::AlignVCenter);
    l->addStretch(1);
    return box;
}

MySwitchListTile* switchRow(const QString& name, const QString& text, const QString& description, bool value,
                            std::function<void(bool)> onChanged, QWidget* parent) {
    auto* tile = new MySwitchListTile(switchTitle(text, description), value, std::move(onChanged), parent);
    tile->setObjectName(name);
    // The information icon keeps its hint; a tap on it still reaches the row.
    tile->title()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return tile;
}

QString languageName(const QString& code) {
    const auto& t = AppLocalizations::of();
    // Any code other than "ja" is named English, so an unexpected stored code still gets a name.
    return code == QStringLiteral("ja") ? t.aboutLanguageJapanese() : t.aboutLanguageEnglish();
}
}  // namespace

std::function<void(int)>& AboutApp::exiter() {
    // Handed out by reference, so the function can be exchanged for one that does not end the
    // process.
    static std::function<void(int)> exit = [](int code) { exitApplication(code); };
    return exit;
}

AboutApp::AboutApp(const AboutServices& services, QWidget* parent) : QWidget(parent), _services(services) {
    setObjectName(QStringLiteral("AboutApp"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
    // The holders the rows show; each change rebuilds the rows (the tap count stays).
    auto again = [this](auto&&...) { rebuild(); };
    StateHolders& state = _services.state;
    state.locale.watch(this, again);
    // The selected radio mark is tinted when it is built, so a new primary colour needs new rows.
    _services.primaryColor.watch(this, again);
    // These flags decide whether the mascot switches exist at all; watching them makes the
    // switches appear while the page is open, as soon as such an edition is connected.
    state.editionsConnected.forEachOffering(DeviceFeatureKind::pombitDisplay,
                                            [&](EditionConnectedNotifier& met) { met.watch(this, again); });
    state.pombitAppearance.watch(this, again);
    state.pombitAnimation.watch(this, again);
    state.pombitMenuHighlight.watch(this, again);
    state.speakerSettingNotice.watch(this, again);
    // The rows are built in the scaled lengths and the theme's font: built again after a rescale or a font
    // change (when the pane shows, if it is hidden then).
    SizeExtension::onRescaleRebuild(this, [this] { rebuild(); });
}

void AboutApp::rebuild() {
    // A row that had the focus (a keyboard user's choice rebuilds the rows) hands it to its new self.
    QString focusedRow;
    bool focusMark = false;
    // Focus is carried over only when it lies inside the old column; a rebuild caused from
    // elsewhere must not pull it here.
    if (QWidget* f = QApplication::focusWidget(); f && _column && _column->isAncestorOf(f)) {
        // The object name is the link between an old row and its replacement, so the names must
        // stay the same from one build to the next and be unique within the column.
        focusedRow = f->objectName();
        // Remembers whether the focus mark was visible, so that a row focused without the mark
        // does not gain one through the rebuild.
        if (auto* b = qobject_cast<TapButton*>(f)) focusMark = b->showsFocusMark();
    }
    // A rebuild may come from a tap on one of the rows being replaced: take them out now, delete them later.
    if (_column) {
        _column->hide();
        // Losing the parent also takes the old column out of the layout. The object itself lives
        // until the event loop runs again, so the click handler that led here can still return
        // through it.
        _column->setParent(nullptr);
        _column->deleteLater();
        _column = nullptr;
    }
    const auto& t = AppLocalizations::of();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("aboutRows"));
    // The four add methods append to this member, so it must point to the new layout before they
    // run, and their order is the order on the page.
    _rows = new QVBoxLayout(content);
    _rows->setContentsMargins(0, 0, 0, 0);
    _rows->setSpacing(0);
    addInformationRows(content, t);
    addLanguagePanel(content, t);
    addSwitchRows(content, t);
    addNavigationRows(content, t);
    // Takes up the spare height, which keeps the rows together at the top.
    _rows->addStretch(1);

    _column = new CentredColumn(content, [] { return SizeExtension::wMax(500); }, this);
    layout()->addWidget(_column);
    _column->show();
    // A keyboard choice of language_ja, for example, puts the focus on the new language_ja row. A
    // row that no longer exists, such as a language row after the panel closed, gets nothing.
    if (!focusedRow.isEmpty())
        if (auto* w = _column->findChild<QWidget*>(focusedRow)) KeyboardFocus::focus(w, focusMark);
}

void AboutApp::addInformationRows(QWidget* content, const AppLocalizations& t) {
    // 1 and 2: information rows; the name's value takes the diagnostic gesture.
    auto infoRow = [&](const QString& name, const QString& text, QWidget* value) {
        auto* row = new QWidget(content);
        row->setObjectName(name);
        auto* l = rowLayout(row);
        l->addWidget(label(text, row));
        l->addWidget(value, 1, Qt::AlignRight | Qt::AlignVCenter);
        _rows->addWidget(row);
    };
    // Made without a parent; adding it to the row's layout in infoRow gives it one, and with it an
    // owner.
    auto* nameValue = new Tappable(AppInfo::applicationName(), [this] { tapAppName(); });
    nameValue->setObjectName(QStringLiteral("appNameValue"));
    auto* nameLayout = new QHBoxLayout(nameValue);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    auto* nameText = label(AppInfo::applicationName(), nameValue);
    nameText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label covers the button, so it must let clicks through or the taps on the name would not
    // be counted.
    nameText->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameLayout->addWidget(nameText);
    infoRow(QStringLiteral("appNameRow"), t.aboutAppName(), nameValue);
    auto* version = label(look().appVersion(), nullptr);
    version->setObjectName(QStringLiteral("appVersionValue"));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    infoRow(QStringLiteral("appVersionRow"), t.aboutAppVersion(), version);
}

void AboutApp::addLanguagePanel(QWidget* content, const AppLocalizations& t) {
    // 3: the language panel.
    StateHolders& state = _services.state;
    // Compared in canonical form, so that a stored variant of a code can still match the two
    // choices below.
    const QString current = canonicalLanguageCode(state.locale.value());
    auto* header = new Tappable(t.aboutLanguage(), [this] { setLanguagePanelExpanded(!_languageExpanded); }, content);
    header->setObjectName(QStringLiteral("languageHeader"));
    {
        auto* l = rowLayout(header);
        auto* name = label(t.aboutLanguage(), header);
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(name);
        // A code that is neither "ja" nor "en" reads as English here, while neither radio mark
        // below is selected, because those compare the code itself.
        auto* value = label(languageName(current == QStringLiteral("ja") ? current : QStringLiteral("en")), header);
        value->setObjectName(QStringLiteral("languageCurrent"));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(value, 1);
        auto* arrow = new IconGlyph(_languageExpanded ? char16_t(0xE5CE) : char16_t(0xE5CF), SizeExtension::wMax(24),
                                    QColor(0xE6FFFFFF), header);
        arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(arrow);
    }
    _rows->addWidget(header);
    if (_languageExpanded) {
        for (const QString& code : {QStringLiteral("ja"), QStringLiteral("en")}) {
            // The code is captured by value, since the loop variable is gone by the time the row
            // is tapped.
            auto* row = new Tappable(languageName(code), [this, code] { chooseLanguage(code); }, content);
            row->setObjectName(QStringLiteral("language_") + code);
            auto* l = rowLayout(row);
            // Replaces the left margin set by rowLayout: 16 + 30 = 46, which sets the choices in
            // under their header.
            l->setContentsMargins(16 + panelIndent, 0, 16, 0);
            auto* name = label(languageName(code), row);
            name->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->addWidget(name, 1);
            const bool selected = code == current;
            QWidget* mark = selected
                                ? Assets::images.a082001RadioButtonSelect.image(SizeExtension::wMax(24), SizeExtension::wMax(24), look().myColorPrimary())
                                : Assets::images.a083001RadioButtonUnselect.image(SizeExtension::wMax(24), SizeExtension::wMax(24));
            mark->setObjectName(selected ? QStringLiteral("radioSelected") : QStringLiteral("radioUnselected"));
            mark->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->addWidget(mark);
            _rows->addWidget(row);
        }
    }
}

void AboutApp::addSwitchRows(QWidget* content, const AppLocalizations& t) {
    StateHolders& state = _services.state;
    // 4: the notice switch (shown on every desktop system).
    _rows->addWidget(switchRow(QStringLiteral("noticeRow"), t.aboutNotice(), t.aboutNoticeDescription(),
                               state.speakerSettingNotice.value(), [this](bool v) { setNotice(v); }, content));

    // 5 and 6: the mascot switches, once an edition with the mascot (Lumenfall) was connected.
    if (state.editionsConnected.anyOffering(DeviceFeatureKind::pombitDisplay)) {
        // Read once per build. The highlight holder is watched, so its return to false after 3 s
        // rebuilds the rows without the blinking.
        const bool highlight = state.pombitMenuHighlight.value();
        // The tile is made without a parent because the blink wrapper below takes it in. Its
        // callback reaches the holders directly and does not depend on this page.
        auto* show = switchRow(QStringLiteral("pombitAppearanceRow"), t.aboutShowPombit(), t.aboutShowPombitDescription(),
                               state.pombitAppearance.value(),
                               [holders = &state](bool v) { holders->pombitAppearance.update(v); }, nullptr);
        auto* blinkShow = new AnimatedBlink(show, highlight, Millis(500), content);
        blinkShow->setObjectName(QStringLiteral("pombitAppearanceBlink"));
        _rows->addWidget(blinkShow);
        auto* anim = switchRow(QStringLiteral("pombitAnimationRow"), t.aboutPombitAnimation(), t.aboutPombitAnimationDescription(),
                               state.pombitAnimation.value(),
                               [holders = &state](bool v) { holders->pombitAnimation.update(v); }, nullptr);
        auto* blinkAnim = new AnimatedBlink(anim, highlight, Millis(500), content);
        blinkAnim->setObjectName(QStringLiteral("pombitAnimationBlink"));
        _rows->addWidget(blinkAnim);
    }
}

void AboutApp::addNavigationRows(QWidget* content, const AppLocalizations& t) {
    // 7 to 9: navigation rows.
    auto navRow = [&](const QString& name, const QString& text, std::function<void()> onTap) {
        auto* row = new Tappable(text, std::move(onTap), content);
        row->setObjectName(name);
        auto* l = rowLayout(row);
        auto* title = label(text, row);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(title, 1);
        auto* chevron = new ChevronRightIcon(row);
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        l->addWidget(chevron);
        _rows->addWidget(row);
    };
    // The navigator is looked up at the tap, not while the rows are built, when the page may not
    // yet be placed under one. Without a navigator the tap does nothing.
    navRow(QStringLiteral("eulaRow"), t.legalUserLicenseInformation(),
           [this] { if (auto* nav = Navigator::of(this)) nav->pushNamed(QStringLiteral("/home/eula")); });
    navRow(QStringLiteral("privacyPolicyRow"), t.legalPrivacyPolicy(),
           [this] { if (auto* nav = Navigator::of(this)) nav->pushNamed(QStringLiteral("/home/privacy_policy")); });
    navRow(QStringLiteral("initAppRow"), t.aboutInitApp(), [this] { startInitApp(); });
}

void AboutApp::setLanguagePanelExpanded(bool expanded) {
    _languageExpanded = expanded;
    // The expanded flag is a plain member without watchers, so the rebuild is called by hand. This
    // runs inside the header's own click, which is why rebuild() delays the deletion.
    rebuild();
}

// Choosing leaves the panel open. A changed language reaches the rows through the locale watcher,
// so nothing is rebuilt here.
void AboutApp::chooseLanguage(const QString& locale) {
    // The same language again is stored again and changes nothing visible.
    _services.state.locale.update(locale);
}

void AboutApp::setNotice(bool on) {
    _services.state.speakerSettingNotice.update(on);
    // On: the notice may come again in this run; off: it counts as shown.
    _services.globalState.speakerSettingDialogShown = !on;
}

void AboutApp::tapAppName() {
    // Only the first tap starts the window; later taps just add to the count and do not extend the
    // time. The count is a member, so a rebuild in between does not lose it.
    if (_taps == 0) {
        _tapWindow.cancel();
        _tapWindow = scheduler().singleShot(diagnosticTapWindow, this, [this] { endTapWindow(); });
    }
    ++_taps;
}

void AboutApp::endTapWindow() {
    // The count is judged when the window ends, not on reaching the number, and must match
    // exactly: one tap too many fails just like one too few.
    if (_taps == diagnosticTapCount) {
        _services.state.diagnostic.update();
        // The desktop layout shows the new navigation entry instead of a message.
        if (look().isPhoneScreen())
            if (auto* host = MessageBarHostWidget::of(this)) {
                host->hideCurrentMessageBar();
                host->showMessageBar({AppLocalizations::of().aboutDiagnosticActivated(), standardSnackBarS, {}, {}});
            }
    }
    // Cleared after success and failure alike, so the next tap opens a new window.
    _taps = 0;
}

void AboutApp::startInitApp() {
    auto* nav = Navigator::of(this);
    // Once a reset has begun, a further tap on the row must not open a second confirmation.
    if (!nav || _resetting) return;
    // The page may be destroyed while the dialog is open, so the result handler must be able to
    // notice that.
    QPointer<AboutApp> self(this);
    nav->showDialog([] { return new InitAppDialog; }, [self](const QVariant& result) {
        if (!self || result != QVariant(true)) return;  // anything but OK changes nothing
        self->finishReset();
    });
}

void AboutApp::finishReset() {
    // Not set back in this method, since each way out of it leads to the end of the application.
    _resetting = true;
    // From here on only the clearing below reaches the stores: a registry save still due (a device that
    // authenticates meanwhile) or the window size would otherwise write data back before the end.
    engageResetLatch();
    // Each step is checked: the end notice says "complete" only when every one of them succeeded.
    bool preferencesCleared = false;
    Scheduler::runGuarded(
        [&] {
            // The flag turns true only after the clearing has returned and the store reports
            // itself synced; a step cut short, or a missing store, leaves it false.
            PreferencesService::clearAll();
            const PreferencesStore* store = BasePreferencesRepository::sharedStore();
            preferencesCleared = store && store->isSynced();
        },
        "clearing the preferences");
    bool listCleared = false;
    // Runs even when the preferences could not be cleared, so one failure does not keep the device
    // list from being removed.
    Scheduler::runGuarded([&, &registry = _services.registry] { listCleared = registry.clear(); }, "clearing the device list");
    // What interrupted writes left in the application's folders (complete copies of the list among them).
    const int leftovers = removeWriteLeftovers(
        applicationWritePlaces(AppInfo::documentsFolder(), WavFileManager::fileName), QDateTime());
    // For example, with both stores cleared but 2 leftovers still there, the reset counts as not
    // complete: an error is logged and the exit code is 1.
    const bool complete = preferencesCleared && listCleared && leftovers == 0;
    if (complete)
        logger().info(QStringLiteral("Application reset: preferences and device list cleared"));
    else
        logger().error(QStringLiteral("Application reset not complete: preferences %1, device list %2, %3 leftovers stayed")
                           .arg(QLatin1String(preferencesCleared ? "cleared" : "not cleared"),
                                QLatin1String(listCleared ? "cleared" : "not cleared"))
                           .arg(leftovers));
    const int code = complete ? 0 : 1;
    auto* nav = Navigator::of(this);
    // With no navigator or a hidden page the end notice cannot be shown here. The application
    // still has to end, because the latch now holds back ordinary writes, so it exits at once.
    if (!nav || !isVisible()) {
        exiter()(code);
        return;
    }
    // Whatever the dialog returns, the application ends. The handler captures only the code, so it
    // works even if this page is gone by then.
    nav->showDialog([complete] { return new EndAppDialog(complete); }, [code](const QVariant&) { exiter()(code); });
}

// ---- AboutAppScreen

AboutAppScreen::AboutAppScreen(const AboutServices& services, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AboutAppScreen"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The title receives the accessor instead of a finished text, since this screen, unlike the
    // rows below it, does not rebuild itself on a language change.
    column->addWidget(new MyAppBar(new ScreenTitle(&AppLocalizations::aboutThisApp), {}, true, this));
    // Created without a parent; it is handed to the scroll area, which places it under the app bar
    // and lets it take the remaining height.
    _content = new AboutApp(services);
    column->addWidget(plainScrollArea(_content, this), 1);
}

void AboutAppScreen::paintEvent(QPaintEvent*) {
    // The colour is read from the look at each paint, so a new theme shows with the next repaint.
    // The page above has a translucent background and lets this fill show through.
    QPainter(this).fillRect(rect(), look().myColorMainBackgroundBase());
}
