#pragma once
// The step bars of the three guidances: a row of numbered stations joined by connectors (items numbered from
// 0, stations at the even indices, connectors at the odd ones; item i is active when i <= step) and a row of
// labels under it.
#include <QStringList>
#include <QWidget>

#include "view/common/painted_text.h"

class GuidanceProgress : public QWidget, public PaintedText {
    Q_OBJECT
public:
    int step() const { return _step; }
    int stationCount() const { return int(_labels.size()); }
    int itemCount() const { return 2 * stationCount() - 1; }
    bool isItemActive(int i) const { return i <= _step; }
    bool isStationActive(int station) const { return isItemActive(2 * station); }
    bool isConnectorActive(int connector) const { return isItemActive(2 * connector + 1); }
    virtual bool isLabelActive(int label) const;
    const QStringList& labels() const { return _labels; }
    // Thickness of a connector line.
    virtual double connectorThickness(bool active) const { (void)active; return 2; }
    // The widest the bar gets, and the padding of the station row (and, for the bars that pad it, the labels).
    virtual double maxBarWidth() const = 0;
    virtual double stationRowPadding() const = 0;
    virtual bool padsLabelRow() const { return true; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // Where station s and label k are drawn at the current size.
    QRectF stationRect(int station) const;
    QRectF labelRect(int label) const;
    // The station numbers and the labels.
    QList<PaintedTextRun> paintedTexts() const override;

protected:
    GuidanceProgress(int step, QStringList labels, QWidget* parent);
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QRectF barRect(double width) const;
    QRectF labelRectFor(int label, double width) const;
    int _step;
    QStringList _labels;
};

// Adding a device over USB: Preparation, Connect USB, End.
class UsbProgress : public GuidanceProgress {
    Q_OBJECT
public:
    explicit UsbProgress(int step, QWidget* parent = nullptr);
    double maxBarWidth() const override { return 400; }
    double stationRowPadding() const override { return 40; }
};

// Adding a device over Bluetooth (phones): Preparation, Started pairing, End.
class BluetoothProgress : public GuidanceProgress {
    Q_OBJECT
public:
    explicit BluetoothProgress(int step, QWidget* parent = nullptr);
    double maxBarWidth() const override { return 400; }
    double stationRowPadding() const override { return 40; }
};

// Pairing a second neck speaker: Preparation, Neck Speaker, Transmitter, End. Label k is active when
// k <= step / 2 in real numbers; active connectors are drawn 3 thick.
class PairingGuidanceProgress : public GuidanceProgress {
    Q_OBJECT
public:
    explicit PairingGuidanceProgress(int step, QWidget* parent = nullptr);
    bool isLabelActive(int label) const override { return label <= step() / 2.0; }
    double connectorThickness(bool active) const override { return active ? 3 : 2; }
    double maxBarWidth() const override;
    double stationRowPadding() const override;
    bool padsLabelRow() const override { return false; }
};
