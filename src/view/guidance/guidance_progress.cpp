/*
 * All positions of a step bar are computed from the current width, the station count and the two
 * lengths a subclass supplies; nothing is cached. The bar is centred in the widget, stations and
 * labels are placed inside it by separate calculations, and the height follows from the tallest
 * label. Painting and paintedTexts() use the same rectangles, so reported texts lie where they are
 * drawn. The step and the labels are fixed at construction, so a new step or language needs a new
 * bar.
 */
#include "view/guidance/guidance_progress.h"

#include <algorithm>

#include <QPainter>

#include "l10n/app_localizations.h"
#include "state/theme/look.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"

namespace {
constexpr QRgb kInactive = 0xE6FFFFFF;
constexpr double kLabelGap = 5;

double diameter() { return SizeExtension::wMax(20); }

TextStyle labelStyle(bool active) {
    return active ? MyTextStyles::displaySpeakerBalanceFrontRearTablet() : MyTextStyles::displayProgressLabelNotYet();
}
}  // namespace

// Height-for-width is switched on in the size policy because wrapped labels need more height in a
// narrow bar.
GuidanceProgress::GuidanceProgress(int step, QStringList labels, QWidget* parent)
    : QWidget(parent), _step(step), _labels(std::move(labels)) {
    setObjectName(QStringLiteral("guidanceProgress"));
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy p(QSizePolicy::Expanding, QSizePolicy::Fixed);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

bool GuidanceProgress::isLabelActive(int label) const { return isItemActive(2 * label); }

// Only left and width matter here, the height is 0. In a widget 600 wide with a maximum of 400 the
// bar starts at 100; in one 300 wide it fills the whole width.
QRectF GuidanceProgress::barRect(double width) const {
    const double w = std::min(width, maxBarWidth());
    return QRectF((width - w) / 2, 0, w, 0);
}

// Takes the width as an argument, so that heightForWidth() can try widths the widget does not have
// yet.
QRectF GuidanceProgress::labelRectFor(int label, double width) const {
    const QRectF bar = barRect(width);
    const double top = diameter() + kLabelGap;
    const int n = stationCount();
    if (!padsLabelRow()) {
        // Equal cells over the whole width, each label centred and wrapped in its cell.
        const double cell = bar.width() / n;
        // Measured in the style the label is drawn in, since active and inactive labels may differ
        // in font and so in where they wrap.
        const QFontMetricsF fm(labelStyle(isLabelActive(label)).font());
        const QRectF r = fm.boundingRect(QRectF(0, 0, cell, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, _labels[label]);
        return QRectF(bar.left() + cell * label, top, cell, r.height());
    }
    // Labels at their natural widths, the spacers between them sharing the rest.
    const double pad = stationRowPadding();
    const double inner = std::max(0.0, bar.width() - 2 * pad);
    double natural = 0;
    std::vector<double> widths;
    for (int k = 0; k < n; ++k) {
        // As wide as the text is drawn (a glyph's ink may reach past its advance), so it is not clipped.
        const QFontMetricsF fm(labelStyle(isLabelActive(k)).font());
        widths.push_back(fm.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, _labels[k]).width());
        natural += widths.back();
    }
    // The spacer never goes below 0: labels too wide for the row stand edge to edge and run past
    // the padding rather than overlap. A single label has no spacer, which also avoids dividing by
    // zero.
    const double spacer = n > 1 ? std::max(0.0, (inner - natural) / (n - 1)) : 0;
    double x = bar.left() + pad;
    for (int k = 0; k < label; ++k) x += widths[k] + spacer;
    // As high as the line is drawn: a glyph the font lacks comes from a fallback font with a taller line (the
    // Japanese labels in an edition's Latin face).
    const QFontMetricsF fm(labelStyle(isLabelActive(label)).font());
    const double drawn = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::AlignTop, _labels[label]).height();
    return QRectF(x, top, widths[label], std::max(fm.height(), drawn));
}

// The tallest label sets the height for the whole row, rounded up so that a fraction of a pixel is
// not cut off.
int GuidanceProgress::heightForWidth(int width) const {
    double labels = 0;
    for (int k = 0; k < stationCount(); ++k) labels = std::max(labels, labelRectFor(k, width).height());
    return int(std::ceil(diameter() + kLabelGap + labels));
}

QSize GuidanceProgress::sizeHint() const {
    const int w = int(maxBarWidth());
    return {w, heightForWidth(width() > 0 ? width() : w)};
}

// Example with bar 400, padding 40, diameter 20 and three stations: 400 - 80 - 60 leaves 260, so
// each connector is 130 long and the stations start at 40, 190 and 340. With four stations the
// centres are 50, 150, 250 and 350, exactly the centres of four label cells 100 wide.
QRectF GuidanceProgress::stationRect(int station) const {
    const QRectF bar = barRect(width());
    const double pad = stationRowPadding();
    const double d = diameter();
    const int n = stationCount();
    const double free = std::max(0.0, bar.width() - 2 * pad - n * d);
    const double connector = n > 1 ? free / (n - 1) : 0;
    return QRectF(bar.left() + pad + station * (d + connector), 0, d, d);
}

QRectF GuidanceProgress::labelRect(int label) const { return labelRectFor(label, width()); }

void GuidanceProgress::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // A layout that reads only the size hint learns the height the labels wrap to at this width.
    if (heightForWidth(width()) != height()) updateGeometry();
}

void GuidanceProgress::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = look().myColorPrimary();
    const QColor inactive = QColor::fromRgba(kInactive);
    const int n = stationCount();
    // One connector fewer than stations, each running from the right edge of one circle to the
    // left edge of the next, so no line shows through the unfilled circles.
    for (int c = 0; c + 1 < n; ++c) {
        const bool active = isConnectorActive(c);
        const QRectF a = stationRect(c), b = stationRect(c + 1);
        const double t = connectorThickness(active);
        p.fillRect(QRectF(a.right(), a.center().y() - t / 2, b.left() - a.right(), t), active ? primary : inactive);
    }
    for (int s = 0; s < n; ++s) {
        const bool active = isStationActive(s);
        // Drawn 1 smaller on each side, because half of the 2 wide pen falls outside the ellipse
        // and would be clipped at the widget's top edge.
        const QRectF r = stationRect(s).adjusted(1, 1, -1, -1);
        p.setPen(QPen(active ? primary : inactive, 2));
        p.setBrush(active ? QBrush(primary) : Qt::NoBrush);
        p.drawEllipse(r);
    }
    for (const PaintedTextRun& run : paintedTexts()) run.draw(p);
}

QList<PaintedTextRun> GuidanceProgress::paintedTexts() const {
    QList<PaintedTextRun> out;
    const int n = stationCount();
    for (int s = 0; s < n; ++s) {
        const TextStyle number = isStationActive(s) ? MyTextStyles::progressActive() : MyTextStyles::progressInactive();
        out.push_back({QString::number(s + 1), number.font(), stationRect(s), Qt::AlignCenter, false, number.color});
    }
    // These flags must match the way labelRectFor() measured: padded rows hold single lines from
    // the left, cells hold centred, wrapped text.
    const int flags = padsLabelRow() ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    for (int k = 0; k < n; ++k) {
        const TextStyle style = labelStyle(isLabelActive(k));
        out.push_back({_labels[k], style.font(), labelRect(k), flags, false, style.color});
    }
    return out;
}

// The labels are read in the language current at this moment.
UsbProgress::UsbProgress(int step, QWidget* parent)
    : GuidanceProgress(step,
                       {AppLocalizations::of().progressPreparation(), AppLocalizations::of().progressConnectUsb(),
                        AppLocalizations::of().progressEnd()},
                       parent) {
    setObjectName(QStringLiteral("UsbProgress"));
}

BluetoothProgress::BluetoothProgress(int step, QWidget* parent)
    : GuidanceProgress(step,
                       {AppLocalizations::of().progressPreparation(), AppLocalizations::of().progressStartedPairing(),
                        AppLocalizations::of().progressEnd()},
                       parent) {
    setObjectName(QStringLiteral("BluetoothProgress"));
}

PairingGuidanceProgress::PairingGuidanceProgress(int step, QWidget* parent)
    : GuidanceProgress(step,
                       {AppLocalizations::of().progressPreparation(), AppLocalizations::of().progressNeckSpeaker(),
                        AppLocalizations::of().progressTransmitter(), AppLocalizations::of().progressEnd()},
                       parent) {
    setObjectName(QStringLiteral("PairingGuidanceProgress"));
}

// Scaled through wMax like the station diameter, whereas the other two bars use fixed lengths.
double PairingGuidanceProgress::maxBarWidth() const { return SizeExtension::wMax(400); }
double PairingGuidanceProgress::stationRowPadding() const { return SizeExtension::wMax(40); }
