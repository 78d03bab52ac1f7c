#pragma once
// The two layers over the whole home page. While shown they dim everything (black at alpha 102) and take
// every input: clicks, the wheel and the keyboard, and they take the focus from the controls beneath.
//   UsbBusResetOverlay: while the selected transmitter goes through a USB bus reset; a spinning indicator.
//   LoadingOverlay: while the loading holder is on; with a 3-px bar once a progress of 0 or more is reported.
#include <QColor>
#include <QWidget>

#include "platform/scheduler.h"
#include "platform/state_holder.h"
#include "view/util/frame_ticker.h"

class StateHolders;

class BlockingOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb dimColor = 0x66000000;  // black at alpha 102
    explicit BlockingOverlay(QWidget* parent);
    // Shows or hides the layer; shown, it lies over its siblings and holds the focus.
    void setShown(bool shown);

protected:
    bool event(QEvent* e) override;
    bool focusNextPrevChild(bool) override { return true; }
    void paintEvent(QPaintEvent*) override;
};

class UsbBusResetOverlay : public BlockingOverlay {
    Q_OBJECT
public:
    explicit UsbBusResetOverlay(bool underUsbBusReset, QWidget* parent = nullptr);
    void setUnderUsbBusReset(bool on);
    bool underUsbBusReset() const { return _on; }
    // The spinner's angle in degrees (turns while shown).
    double spinnerAngle() const { return _angle; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool _on = false;
    double _angle = 0;
    FrameTicker* _ticker = nullptr;
};

class LoadingOverlay : public BlockingOverlay {
    Q_OBJECT
public:
    // state: whether it shows and the bar's progress; primaryColor: the bar's fill.
    LoadingOverlay(StateHolders& state, StateHolder<QColor>& primaryColor, QWidget* parent = nullptr);
    // The bar's rectangle and its filled part; empty when no bar is shown.
    QRectF barRect() const;
    QRectF filledRect() const;
    bool barShown() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void refresh();

    StateHolders& _state;
    StateHolder<QColor>& _primaryColor;
};
