/*
 * Shows the current device record on the diagnostic page and sends the user's choices back through
 * the view model's actions. Record and language changes end in refresh(), which updates the
 * information rows in place, binds the drop-down and the lamp rows, and lets the colour picker
 * follow the record. The information box and the firmware body are replaced as a whole when what
 * they were built for changes, and the old one goes through retire(). The flags _left and _right
 * decide both which lamp a picked colour goes to and which lamp's colour the picker shows.
 */
#include "view/diagnostic/diagnostic_screen.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "l10n/app_localizations.h"
#include "model/product_identity.h"
#include "platform/app_info.h"
#include "platform/clipboard.h"
#include "platform/network_settings.h"
#include "state/providers.h"
#include "state/theme/look.h"
#include "view/common/file_dialog.h"
#include "view/common/icon_glyph.h"
#include "view/common/message_bar_host_widget.h"
#include "view/common/my_switch_list_tile.h"
#include "view/diagnostic/color_picker.h"
#include "view/diagnostic/diagnostic_parts.h"
#include "view/diagnostic/diagnostic_firmware_records.h"
#include "view/shared/device_select_dropdown_button_menu.h"
#include "view/shared/legal_widgets.h"
#include "view/theme/elevated_button.h"
#include "view/theme/keep_styled.h"
#include "view/theme/my_elevated_button_styles.h"
#include "view/util/bind_on_show.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

using namespace diagnostic_parts;

namespace {
// Used only to make the server address shown in the firmware panel.
const QString serverFolder = QStringLiteral("/vovizoz/CORVANE");

// Has the same form as transmitterText, so the published and the installed versions can be
// compared by eye. Versions 1.0, 2.1 and 3.2 give "TX-1.0-2.1-3.2"; for the TK-VRM40 the HDMI and
// Bluetooth versions follow.
QString transmitterPublished(const FirmwareDownloadInfo& r, bool vrm40) {
    QString s = QStringLiteral("TX-") + r.txnxp.version + QLatin1Char('-') + r.txdsp.version + QLatin1Char('-') + r.txskyworks.version;
    if (vrm40) s += QLatin1Char('-') + r.txhdmi.version + QLatin1Char('-') + r.txbluetooth.version;
    return s;
}

QString neckspeakerPublished(const FirmwareDownloadInfo& r) {
    return QStringLiteral("RX-") + r.rxmcu.version + QLatin1Char('-') + r.rxintelligo.version + QLatin1Char('-') + r.rxskyworks.version;
}

}  // namespace

// Builds the parts that stay for the life of the page. The information box and the firmware body
// are not made here: refresh() at the end makes the first, opening the panel makes the second, and
// each goes into its own slot so that a rebuild keeps its place in the column.
DiagnosticScreen::DiagnosticScreen(const PageServices& services, bool isPhoneLayout, QWidget* parent)
    : QWidget(parent), _services(services), _phone(isPhoneLayout) {
    setObjectName(QStringLiteral("DiagnosticScreen"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    _column = new QVBoxLayout(content);
    _column->setContentsMargins(8, 25, 8, 0);
    _column->setSpacing(0);

    // The device drop-down, centred, 25 above and below.
    _dropdown = new DeviceSelectDropdownButtonMenu(_services, content);
    _column->addWidget(_dropdown, 0, Qt::AlignHCenter);
    _column->addSpacing(25);

    _infoSlot = new QWidget(content);
    new QVBoxLayout(_infoSlot);
    _infoSlot->layout()->setContentsMargins(0, 0, 0, 0);
    _column->addWidget(_infoSlot);
    _column->addSpacing(32);

    // The lamp colour panel; its body lives as long as the page, so a drag in the picker survives rebuilds.
    _lampHeader = new DiagnosticPanelHeader(QStringLiteral("ネックスピーカー LED色調整"), false, [this] { setLampPanelOpen(!_lampOpen); }, content);
    _lampHeader->setObjectName(QStringLiteral("lampPanelHeader"));
    _column->addWidget(_lampHeader);
    _lampBody = new QWidget(content);
    _lampBody->setObjectName(QStringLiteral("lampPanelBody"));
    auto* lamp = new QVBoxLayout(_lampBody);
    lamp->setContentsMargins(panelIndent, 0, 0, 8);
    // Makes one lamp's switch with its name on the left and its colour code on the right. The code
    // label is handed back through hex, which refers to a member, because refresh() writes the
    // text later; it starts empty.
    auto lampRow = [&](const QString& text, QLabel*& hex, std::function<void(bool)> onChanged) {
        auto* title = new QWidget;
        auto* l = new QHBoxLayout(title);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(scaledLabel(text, &rowStyle, false, title));
        hex = scaledLabel(QString(), &rowStyle, false, title);
        hex->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->addWidget(hex, 1);
        auto* tile = new MySwitchListTile(title, true, std::move(onChanged), _lampBody);
        tile->setObjectName(text);
        lamp->addWidget(tile);
        return tile;
    };
    _leftRow = lampRow(QStringLiteral("ネックスピーカー 左LED"), _leftHex, [this](bool v) { setLeftLamp(v); });
    _rightRow = lampRow(QStringLiteral("ネックスピーカー 右LED"), _rightHex, [this](bool v) { setRightLamp(v); });
    // Starts with the fixed initial colour. The refresh() at the end of the constructor already
    // moves it to the record's colour when the two differ.
    _picker = new ColorPicker(_pickerColor, _lampBody);
    connect(_picker, &ColorPicker::colorChanged, this, [this](const QColor& c) { pickColor(c); });
    lamp->addWidget(_picker, 0, Qt::AlignLeft);
    // Matches the header, which was made closed, and _lampOpen, which starts false. The three must
    // agree, since a tap only inverts _lampOpen.
    _lampBody->hide();
    _column->addWidget(_lampBody);

    _firmwareHeader = new DiagnosticPanelHeader(QStringLiteral("ファームウェア ダウンロード"), false, [this] { setFirmwarePanelOpen(!_firmwareOpen); }, content);
    _firmwareHeader->setObjectName(QStringLiteral("firmwarePanelHeader"));
    _column->addWidget(_firmwareHeader);
    _firmwareSlot = new QWidget(content);
    new QVBoxLayout(_firmwareSlot);
    _firmwareSlot->layout()->setContentsMargins(panelIndent, 0, 0, 0);
    _column->addWidget(_firmwareSlot);
    _column->addSpacing(50);
    _column->addStretch(1);

    QWidget* shown = content;
    if (!_phone) shown = new CentredColumn(content, [] { return SizeExtension::wMax(400); });
    outer->addWidget(plainScrollArea(shown, this));

    // Both watchers lead to refresh(), so it must cope with a change of record as well as of
    // language. The one for records goes through bindOnShow, the one for the language calls it
    // directly.
    _services.vm.holder().watch(
        this, [bind = bindOnShow(this, [this] { refresh(); })](const CorvaneModelPtr&) { bind(); });
    _services.state.locale.watch(this, [this](const QString&) { refresh(); });
    refresh();
}

// Never null: without a current record a default one stands in, so the page can be filled before a
// device is there. Callers keep the returned pointer in a local, which holds that record alive
// even if the state moves on meanwhile.
CorvaneModelPtr DiagnosticScreen::record() const {
    auto r = _services.vm.state();
    return r ? r : std::make_shared<const CorvaneModel>();
}

// Safe to repeat, as it sets everything from the record and the two lamp flags. bindInfo comes
// first and makes the information box when there is none yet.
void DiagnosticScreen::refresh() {
    bindInfo();
    const auto r = record();
    _dropdown->bind(*r);
    _leftRow->setValue(_left);
    _rightRow->setValue(_right);
    _leftHex->setText(hexOf(r->leftPrimaryColor));
    _rightHex->setText(hexOf(r->rightPrimaryColor));
    // The open firmware panel is made again only when what it shows of the record changed.
    if (_firmwareOpen && std::tuple(r->model, r->region, r->isNewFirmwareAvailableButtonVisible) != _firmwareFor)
        rebuildFirmware();
    followRecordColour();
}

// The rows are made once per kind of model (the TK-VRM40 adds the Bluetooth Address row and the log
// download) and updated in place for every record after that.
void DiagnosticScreen::bindInfo() {
    const auto r = record();
    const bool vrm40 = r->model == Model::tkvrm40;
    // A null _info means the first call. Later only a switch between the TK-VRM40 and another
    // model rebuilds, because only that changes which rows and buttons exist.
    if (!_info || _infoFor40 != vrm40) buildInfo(*r);
    const auto& t = AppLocalizations::of();
    const TextStyle style = rowStyle();
    const int rowHeight = px(SizeExtension::wMax(14)) + 12;
    const auto rows = informationRows(*r);
    // rows and _infoRows are matched by index alone, so informationRows must keep its order and
    // buildInfo must add one entry per row, shown or not.
    for (size_t i = 0; i < rows.size() && i < _infoRows.size(); ++i) {
        const InfoRow& row = _infoRows[i];
        // The Bluetooth Address entry has no widgets on models that do not show it.
        if (!row.box) continue;
        for (auto [label, text] : {std::pair{row.label, &rows[i].first}, std::pair{row.value, &rows[i].second}}) {
            style.applyTo(label);
            if (label->text() != *text) label->setText(*text);
        }
        row.box->setMinimumHeight(rowHeight);
    }
    // The buttons' faces are labels: each button is read out by its label's text.
    auto retext = [](QLabel* label, const QString& text, const TextStyle& s) {
        // The label's parent has to be the button itself, since its accessible name is set here
        // too. This is what carries a change of language to a screen reader.
        s.applyTo(label);
        if (label->text() != text) label->setText(text);
        label->parentWidget()->setAccessibleName(text);
    };
    retext(_copyVersionText, t.diagCopyVersionInfo(), MyTextStyles::displayCopyToClipboard());
    retext(_copyDebugText, t.diagCopyDebugInfo(), MyTextStyles::displayCopyToClipboard());
    // Also guards _downloadText, which is set only together with this button and is not cleared
    // when the button goes away.
    if (auto* b = static_cast<ElevatedButton*>(_download.data())) {
        b->setButtonStyle(MyElevatedButtonStyles::positive(look().myColorPrimary()));
        retext(_downloadText, t.diagDownloadDeviceLog(), downloadStyle());
        b->setFixedHeight(px(SizeExtension::wMax(32)));
        // Any other connection state, connecting or not, leaves the button greyed out.
        b->setEnabled(r->transmitterConnectionState == QorConnectionState::ready);
    }
}

// Makes a new information box for the record's kind of model. Setting _infoFor40 here is what
// keeps bindInfo from building again at the next record. Texts are filled in at once, and bindInfo
// goes over them right after.
void DiagnosticScreen::buildInfo(const CorvaneModel& r) {
    const bool vrm40 = r.model == Model::tkvrm40;
    const auto& t = AppLocalizations::of();
    retire(_info);
    _infoRows.clear();
    _infoFor40 = vrm40;
    auto* box = new QWidget(_infoSlot);
    box->setObjectName(QStringLiteral("diagnosticInfo"));
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    const auto rows = informationRows(r);
    for (size_t i = 0; i < rows.size(); ++i) {
        // The Bluetooth Address row is shown for the TK-VRM40 only (the copied text always has it).
        if (i == 5 && !vrm40) {
            // An empty entry holds the place. Without it the transmitter row, index 6 in
            // informationRows, would sit at 5 in _infoRows and each later text would land one row
            // too far down.
            _infoRows.push_back({});
            continue;
        }
        auto* row = infoRow(rows[i].first, rows[i].second, box);
        row->setObjectName(QStringLiteral("infoRow%1").arg(i + 1));
        // infoRow makes the label before the value and both directly under the row, so index 0 is
        // the label and index 1 the value. A change of that order would swap the texts.
        const auto labels = row->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        _infoRows.push_back({row, labels.value(0), labels.value(1)});
        l->addWidget(row);
    }
    auto* copyVersion = textButton(QStringLiteral("copyVersionInfo"), t.diagCopyVersionInfo(), box);
    _copyVersionText = copyVersion->findChild<QLabel*>();
    connect(copyVersion, &QPushButton::clicked, this, [this] { copyVersionInfo(); });
    l->addWidget(copyVersion);
    auto* copyDebug = textButton(QStringLiteral("copyDebugInfo"), t.diagCopyDebugInfo(), box);
    _copyDebugText = copyDebug->findChild<QLabel*>();
    connect(copyDebug, &QPushButton::clicked, this, [this] { copyDebugInfo(); });
    l->addWidget(copyDebug);
    // Cleared by hand: the old button is deleted later with its box, so until then the QPointer
    // would still lead to it, and bindInfo would take it for a button on show.
    _download = nullptr;
    if (vrm40) {
        auto* b = new ElevatedButton(MyElevatedButtonStyles::positive(look().myColorPrimary()), box);
        b->setObjectName(QStringLiteral("downloadLog"));
        b->setAccessibleName(t.diagDownloadDeviceLog());
        auto* face = new QHBoxLayout(b);
        face->setContentsMargins(12, 0, 12, 0);
        face->addStretch(1);
        _downloadText = scaledLabel(t.diagDownloadDeviceLog(), &downloadStyle, false, b);
        // The text and the icon let the mouse through, so a press on either reaches the button
        // below.
        _downloadText->setAttribute(Qt::WA_TransparentForMouseEvents);
        _downloadText->setStyleSheet(QStringLiteral("background: transparent;"));
        face->addWidget(_downloadText);
        auto* icon = new IconGlyph(downloadIcon, SizeExtension::wMax(20), Qt::black, b);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The text is absent here because scaledLabel already restyles it. The icon is a child of
        // the button, so both captured pointers end together.
        SizeExtension::onRescale(b, [b, icon] {
            icon->setIconSize(SizeExtension::wMax(20));
            b->setFixedHeight(px(SizeExtension::wMax(32)));
            b->setButtonStyle(MyElevatedButtonStyles::positive(look().myColorPrimary()));
        });
        face->addWidget(icon);
        face->addStretch(1);
        connect(b, &QPushButton::clicked, this, [this] { downloadLog(); });
        l->addWidget(b);
        _download = b;
    }
    _infoSlot->layout()->addWidget(box);
    box->show();
    _info = box;
}

// The text is copied in any case. The message needs a host above this page and the page visible,
// and takes the place of the one showing.
void DiagnosticScreen::copyVersionInfo() {
    clipboard().setText(versionText(*record()));
    if (auto* host = MessageBarHostWidget::of(this); host && isVisible()) {
        host->hideCurrentMessageBar();
        host->showMessageBar({AppLocalizations::of().diagVersionInfoCopied(), copiedSnackBarS, {}, {}});
    }
}

void DiagnosticScreen::copyDebugInfo() {
    const auto r = record();
    // versionText ends with a line break and the blank line of its last row, so the added break
    // leaves two empty lines before the device record.
    clipboard().setText(versionText(*r) + QLatin1Char('\n') + r->toString() + QLatin1Char('\n'));
    if (auto* host = MessageBarHostWidget::of(this); host && isVisible()) {
        host->hideCurrentMessageBar();
        host->showMessageBar({AppLocalizations::of().diagDebugInfoCopied(), copiedSnackBarS, {}, {}});
    }
}

void DiagnosticScreen::downloadLog() {
    // Progress goes back to 0 before loading is switched on, so the value of an earlier download
    // is not shown for the new one.
    _services.state.loadingProgress.update(0);
    _services.state.loading.update(true);
    const QString name = defaultLogFileName(QDateTime::currentDateTime());
    // The dialog opens in the folder of the suggested path only when that folder exists (else in the working
    // folder): the documents folder, or the home folder where there is none.
    const QString documents = AppInfo::documentsFolder();
    const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    const QString suggested = QDir(folder).filePath(name);
    // Qt's dialog asks before it replaces an existing file; the chosen file is then recreated empty.
    const QString path = fileDialog().getSaveFileName(this, QStringLiteral("Save your file"), suggested, QString());
    // An empty path means the dialog was cancelled. Loading was switched on before it opened and
    // has to be taken back here, or the page would stay in the loading state.
    if (path.isEmpty()) {
        _services.state.loading.update(false);
        return;
    }
    // Loading is left on: from here the request is under way and this method does not wait for its
    // end.
    _services.vm.actions().getDiagnosticInfoRequest(path);
}

void DiagnosticScreen::setLampPanelOpen(bool open) {
    _lampOpen = open;
    static_cast<DiagnosticPanelHeader*>(_lampHeader)->setOpen(open);
    _lampBody->setVisible(open);
    // Asks for the lamp colours at opening only. The answer arrives as a new record, and refresh()
    // then moves the picker and the colour codes.
    if (open) _services.vm.actions().getPrimaryColor();
}

// The body exists only while the panel is open. refresh() skips it when closed, so opening always
// builds it from the current record.
void DiagnosticScreen::setFirmwarePanelOpen(bool open) {
    _firmwareOpen = open;
    static_cast<DiagnosticPanelHeader*>(_firmwareHeader)->setOpen(open);
    if (open) rebuildFirmware();
    else {
        retire(_firmwareBody);
        // The retired body lives until the event loop deletes it, so the pointer is cleared now
        // and firmwarePanelBody() gives null at once.
        _firmwareBody = nullptr;
    }
}

void DiagnosticScreen::setLeftLamp(bool on) {
    _left = on;
    if (!_left && !_right) {
        // One side always stays selected: the other comes back with its own colour in the picker.
        _right = true;
        // The picker is set before refresh(), so followRecordColour then finds the colour already
        // equal and does nothing more. Example: only left is on and is switched off, so right
        // comes on and the picker takes the record's right colour.
        _pickerColor = record()->rightPrimaryColor.toQColor();
        _picker->setColor(_pickerColor);
    }
    refresh();
}

// Mirror of setLeftLamp: switching off the last lamp, here the right one, brings the left one
// back.
void DiagnosticScreen::setRightLamp(bool on) {
    _right = on;
    if (!_left && !_right) {
        _left = true;
        _pickerColor = record()->leftPrimaryColor.toQColor();
        _picker->setColor(_pickerColor);
    }
    refresh();
}

void DiagnosticScreen::pickColor(const QColor& c) {
    _pickerColor = c;
    const auto r = record();
    const CorvaneColor chosen = CorvaneColor::fromQColor(c);
    // The action takes both colours together, so a lamp that is not selected is sent the colour it
    // has in the record and keeps it. With only left on, picking red sends red and the present
    // right colour; with both on, both get red.
    const CorvaneColor left = _left ? chosen : r->leftPrimaryColor;
    const CorvaneColor right = _right ? chosen : r->rightPrimaryColor;
    _services.vm.actions().setPrimaryColor(left, right, r->ledIndex);
}

void DiagnosticScreen::followRecordColour() {
    // The picker follows the device's colour (the answer to the colour request too), without sending it back.
    const auto r = record();
    // Only "right on, left off" follows the right lamp. With both on the left colour is shown,
    // even if the right one differs.
    const QColor target = (_right && !_left ? r->rightPrimaryColor : r->leftPrimaryColor).toQColor();
    // Compares red, green and blue in 8 bits each and leaves alpha out. Equal colours end here, so
    // records that change something else do not touch the picker.
    if (target.rgb() == _pickerColor.rgb()) return;
    _pickerColor = target;
    _picker->setColor(target);
}

void DiagnosticScreen::rebuildFirmware() {
    retire(_firmwareBody);
    const auto r = record();
    // Remembers what this body is made from. refresh() compares the same three values and builds
    // again only when one differs, so a value newly shown from the record must be added here, in
    // refresh() and in the member's type.
    _firmwareFor = {r->model, r->region, r->isNewFirmwareAvailableButtonVisible};
    auto* body = new QWidget(_firmwareSlot);
    body->setObjectName(QStringLiteral("firmwarePanelBody"));
    auto* l = new QVBoxLayout(body);
    l->setContentsMargins(0, 0, 0, 8);
    l->setSpacing(0);
    l->addWidget(infoRow(QStringLiteral("ダウンロードサーバー"), QString(), body));
    auto* address = scaledLabel(networkSettings().versionServerUrl(serverFolder).toString(), &rowStyle, true, body);
    address->setObjectName(QStringLiteral("serverAddress"));
    address->setAlignment(Qt::AlignRight);
    l->addWidget(address);
    l->addWidget(infoRow(QStringLiteral("公開ファームウェアバージョン"), QString(), body));

    // The transmitter's firmware is the edition's, the neck speaker's the model's.
    const ProductIdentity& product = productIdentity(r->model, r->region);
    struct Rows {
        QString tx, rx;
        std::pair<Model, Region> txRecord, rxRecord;
    };
    // The keys for the lookup come from the product identity: the transmitter is looked up under
    // its region, the neck speaker under Region::common.
    const Rows rows{product.shortName.toString() + QStringLiteral(" 送信機"),
                    product.neckSpeakerName.toString() + QStringLiteral(" ネックスピーカー"),
                    {product.model, product.region}, {product.model, Region::common}};
    const QString noData = QStringLiteral("(no data)");
    // Either lookup may find nothing, each on its own; that row then shows "(no data)" and the
    // other is not affected.
    const auto txRecord = diagnosticFirmware::record(_services.versionFiles, rows.txRecord.first, rows.txRecord.second);
    const auto rxRecord = diagnosticFirmware::record(_services.versionFiles, rows.rxRecord.first, rows.rxRecord.second);
    auto* txRow = infoRow(rows.tx, txRecord ? transmitterPublished(*txRecord, r->model == Model::tkvrm40) : noData, body);
    txRow->setObjectName(QStringLiteral("publishedTransmitter"));
    l->addWidget(txRow);
    auto* rxRow = infoRow(rows.rx, rxRecord ? neckspeakerPublished(*rxRecord) : noData, body);
    rxRow->setObjectName(QStringLiteral("publishedNeckspeaker"));
    l->addWidget(rxRow);

    // The banner switch.
    l->addWidget(serviceSwitch(QStringLiteral("ファームダウンロードボタン強制表示\n(プライバシーポリシーも強制ON)"),
                               r->isNewFirmwareAvailableButtonVisible, [this](bool v) {
                                   // Both flags follow the switch, on and off. The agreement is
                                   // only ever switched on here; switching the banner off leaves
                                   // it given.
                                   auto& vm = _services.vm;
                                   vm.actions().updateNewFirmwareAvailable(v);
                                   vm.actions().updateNewFirmwareAvailableButtonVisible(v);
                                   // Without the agreement the banner is not shown.
                                   if (v) _services.state.privacyPolicyAgreement.update(true);
                                   // The tapped switch sits in the body that is replaced here. It
                                   // outlives this handler only because retire() deletes later; a
                                   // direct delete would destroy the running callback.
                                   if (_firmwareOpen) rebuildFirmware();
                               }, body));

    addForceUpdateSwitches(l, body, *r);
    _firmwareSlot->layout()->addWidget(body);
    body->show();
    _firmwareBody = body;
}

// The forced-update switches of the transmitter's chips (its own record) and the neck speaker's (every record).
void DiagnosticScreen::addForceUpdateSwitches(QVBoxLayout* l, QWidget* body, const CorvaneModel& r) {
    // Transmitter chips: the device's own record only.
    l->addWidget(scaledLabel(QStringLiteral("送信機 強制ファームウェア更新(個別)\n    モデル毎に設定(") + enumToString(r.model) + QStringLiteral(")"),
                             &rowStyle, true, body));
    // Model and region are copied for the callbacks, which run long after r, a reference to the
    // record, may have gone.
    const Model model = r.model;
    const Region region = r.region;
    // Without a record for this model and region the switches are still made, but show off.
    const auto own = diagnosticFirmware::record(_services.versionFiles, model, region);
    struct Chip {
        const char* name;
        UpdateTarget FirmwareDownloadInfo::*target;
    };
    std::vector<Chip> txChips{{"NXP", &FirmwareDownloadInfo::txnxp}, {"DSP", &FirmwareDownloadInfo::txdsp}, {"SkyWorks", &FirmwareDownloadInfo::txskyworks}};
    if (model == Model::tkvrm40) {
        txChips.push_back({"HDMI", &FirmwareDownloadInfo::txhdmi});
        txChips.push_back({"Bluetooth", &FirmwareDownloadInfo::txbluetooth});
    }
    for (const Chip& chip : txChips) {
        // A pointer to member picks the chip's entry in whatever record it is applied to, so one
        // callback body serves every chip.
        auto member = chip.target;
        l->addWidget(serviceSwitch(QStringLiteral("     ") + QLatin1String(chip.name), own && ((*own).*member).forceUpdate,
                                   [this, model, region, member](bool v) {
                                       diagnosticFirmware::change(_services.versionFiles, model, region, [&](FirmwareDownloadInfo& i) { (i.*member).forceUpdate = v; });
                                       // Needed to show the new state: _firmwareFor does not cover
                                       // the force flags, so refresh() alone would keep the old
                                       // body.
                                       if (_firmwareOpen) rebuildFirmware();
                                   }, body));
    }
    // Neck-speaker chips: the same flag in every record that is present.
    l->addWidget(scaledLabel(QStringLiteral("ネックスピーカー 強制ファームウェア更新(モデル共通)"), &rowStyle, true, body));
    const std::vector<Chip> rxChips{{"MCU", &FirmwareDownloadInfo::rxmcu}, {"Intelligo", &FirmwareDownloadInfo::rxintelligo}, {"SkyWorks", &FirmwareDownloadInfo::rxskyworks}};
    for (const Chip& chip : rxChips) {
        auto member = chip.target;
        // Shows the flag of the current device's record, though a tap writes to the records of all
        // products. "SkyWorks" is also a transmitter chip, so two switches in this body share that
        // object name.
        l->addWidget(serviceSwitch(QStringLiteral("     ") + QLatin1String(chip.name), own && ((*own).*member).forceUpdate,
                                   [this, member](bool v) {
                                       // Goes through the whole product list so that the flag ends
                                       // up the same whichever model is selected next.
                                       for (const ProductIdentity& p : productIdentities())
                                           diagnosticFirmware::change(_services.versionFiles, p.model, p.region, [&](FirmwareDownloadInfo& i) { (i.*member).forceUpdate = v; });
                                       if (_firmwareOpen) rebuildFirmware();
                                   }, body));
    }
}
