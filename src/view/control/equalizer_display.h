#pragma once
// The desktop control page's equaliser: one combined section "Front EQ・Rear EQ" (bands 0..11, each setting
// its rear band too) while the record's displayBothFrontRearEq is true, else a "Front EQ" and a "Rear EQ"
// section (bands 0..11 and 12..23). Follows every new record of the selected device.
#include <vector>

#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "platform/state_holder.h"
#include "view/util/control_context.h"

class QorControlViewModel;
class EqualizerSlider;

class EqualizerDisplay : public QWidget {
    Q_OBJECT
public:
    // primaryColor: the sections are built again in a new one.
    EqualizerDisplay(const ControlContext& services, StateHolder<QColor>& primaryColor, QWidget* parentContext,
                     QWidget* parent = nullptr);

    bool combined() const { return _combined; }
    const std::vector<EqualizerSlider*>& sliders() const { return _sliders; }
    EqualizerSlider* slider(int band) const;
    int sectionCount() const { return _sectionCount; }
    // Rebuilds the sections in the current language.
    void retext() { rebuild(_combined); }
    // The horizontal factor the sections are drawn at: 1, or less when the card is narrower than designed.
    double fit() const { return _fit; }
    QSize minimumSizeHint() const override { return QSize(0, QWidget::minimumSizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void sync(const CorvaneModelPtr& record);
    void rebuild(bool combined);
    QorControlViewModel& vm() const;

    QPointer<QWidget> _parentContext;
    ControlContext _services;
    QPointer<QWidget> _content;
    std::vector<EqualizerSlider*> _sliders;
    bool _combined = true;
    bool _built = false;
    int _sectionCount = 0;
    double _fit = 1;
    bool _refitQueued = false;
    bool _rescaleQueued = false;
};
