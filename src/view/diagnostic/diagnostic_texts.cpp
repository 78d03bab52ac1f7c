// The diagnostic page's texts: the information rows, the version text both copy actions use, the lamp colour
// in hexadecimal and the log's file name.
#include "view/diagnostic/diagnostic_screen.h"

#include <algorithm>

#include <QDateTime>
#include <QSysInfo>

#include "l10n/app_localizations.h"
#include "model/product_identity.h"
#include "state/theme/look.h"

namespace {
// Shared by the transmitter row and both neck speaker rows, so the three read the same.
const QString notConnected = QStringLiteral("Not Connected");
}  // namespace

QString DiagnosticScreen::osName() {
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

// Read once: the system's name comes from a file, and the information rows are bound for every record.
QString DiagnosticScreen::osVersion() {
    // A static local is set at the first call and kept until the program ends.
    static const QString name = QSysInfo::prettyProductName();
    return name;
}

QString DiagnosticScreen::modelNumber(const CorvaneModel& m) {
    return productIdentity(m.model, m.region).modelNumber.toString();
}

// Only the disconnected state hides the versions; in any other state the record's version texts
// are shown as they are, even if still empty.
QString DiagnosticScreen::transmitterText(const CorvaneModel& m) {
    if (m.transmitterConnectionState == QorConnectionState::disconnected) return notConnected;
    QString s = QStringLiteral("TX-") + m.txNxpVersion + QLatin1Char('-') + m.txDspVersion + QLatin1Char('-') + m.txSkyworksVersion;
    if (m.model == Model::tkvrm40) s += QLatin1Char('-') + m.txHdmiVersion + QLatin1Char('-') + m.txBluetoothVersion;
    return s;
}

// The order is a contract: bindInfo matches rows by index and buildInfo leaves out index 5, the
// Bluetooth address. A row put in before it means changing that number too. The rows with two
// empty texts, at 3 and 9, are gaps.
std::vector<std::pair<QString, QString>> DiagnosticScreen::informationRows(const CorvaneModel& m) {
    const auto& t = AppLocalizations::of();
    return {
        {t.aboutAppVersion(), look().appVersion()},
        {QStringLiteral("OS"), osName()},
        {QStringLiteral("OS Version"), osVersion()},
        {QString(), QString()},
        {t.diagModelNumber(), modelNumber(m)},
        {t.diagBluetoothAddress(), m.txBluetoothAddress},
        {t.diagTransmitter(), transmitterText(m)},
        {t.diagNeckSpeaker1(), m.firstNeckspeakerConnected
                                   ? QStringLiteral("RX-") + m.rxMcuVersion + QLatin1Char('-') + m.rxIntelligoVersion + QLatin1Char('-') + m.rxSkyworksVersion
                                   : notConnected},
        {t.diagNeckSpeaker2(), m.secondNeckspeakerConnected
                                   ? QStringLiteral("RX-") + m.rx2ndMcuVersion + QLatin1Char('-') + m.rx2ndIntelligoVersion + QLatin1Char('-') + m.rx2ndSkyworksVersion
                                   : notConnected},
        {QString(), QString()},
    };
}

QString DiagnosticScreen::versionText(const CorvaneModel& m) {
    QString text;
    for (const auto& [label, value] : informationRows(m)) {
        // The label alone decides: a row with a label and no value still gives "label : ".
        if (label.isEmpty()) text += QLatin1Char('\n');
        else text += label + QStringLiteral(" : ") + value + QLatin1Char('\n');
    }
    return text;
}

QString DiagnosticScreen::hexOf(const CorvaneColor& c) {
    // Clamping keeps a channel within two digits: 1.2 gives ff, 0.5 gives 127.5, cut to 127, so
    // 7f, and 0.02 gives 5, padded to 05.
    auto channel = [](double v) { return QStringLiteral("%1").arg(int(std::clamp(v, 0.0, 1.0) * 255), 2, 16, QLatin1Char('0')); };
    return (channel(c.red) + channel(c.green) + channel(c.blue)).toUpper();
}

QString DiagnosticScreen::defaultLogFileName(const QDateTime& now) {
    // Fixed-width parts from year to second make the names sort by time, and no character in them
    // is barred from file names. Capital MM is the month, small mm the minutes.
    return QStringLiteral("vrm40_log") + now.toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".txt");
}
