#pragma once
// A card with a title, an icon, a horizontal slider (0..16, step 1, no divisions) and the rounded value as a
// number whose digits roll to a new value in 300 ms. It holds no state of its own: a drag goes to the
// callbacks unchanged, and setValue (a rebuild with the record's value) never calls them.
#include <array>
#include <functional>

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/scheduler.h"
#include "view/common/painted_text.h"
#include "view/shared/control_card.h"
#include "view/util/frame_ticker.h"

class MySlider;
class QLabel;
class QHBoxLayout;

// The number of a slider card: round(value), rolling from the old number to the new one. On an opaque plate
// (the card's colour without transparency) it fills its own area with that colour, so a frame of the roll
// repaints the number alone, not the card and the page under it; on a see-through plate it is see-through.
class RollingNumber : public QWidget, public PaintedText {
    Q_OBJECT
public:
    static constexpr Millis rollTime{300};
    explicit RollingNumber(int value, QWidget* parent = nullptr);
    void setNumber(int value);
    int number() const { return _to; }
    // 0 at the start of a roll, 1 when it has ended.
    double rollProgress() const;
    // The number, or while it rolls the old and the new one passing each other.
    QList<PaintedTextRun> paintedTexts() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Opaque exactly while the plate is; returns whether it is.
    bool syncPlate();
    // The look a face was drawn for; a face is drawn again when any of it changes.
    struct FaceLook {
        QSize size;
        qreal dpr = 0;
        QImage::Format format = QImage::Format_Invalid;
        QRgb plate = 0, color = 0;
        QFont font;
        bool operator==(const FaceLook& o) const;
    };
    struct Face {
        int number = 0;
        QImage image;
    };
    const QImage& face(int number);

    int _from, _to;
    FaceLook _faceLook;
    // The look was read at this roll's first frame.
    bool _lookHeld = false;
    std::array<Face, 2> _faces;
    Millis _start{0};
    FrameTicker* _ticker = nullptr;
};

class SliderCard : public ControlCard {
    Q_OBJECT
public:
    using Callback = std::function<void(double)>;
    // icon: made again for every new value (the volume picture follows the rounded value).
    using IconMaker = std::function<QWidget*(double value, QWidget* parent)>;

    SliderCard(QString title, double value, double min, double max, Callback onChanged, Callback onChangeEnd,
               IconMaker icon, bool isTablet, QWidget* parent = nullptr);

    void setValue(double value);
    void setTitle(const QString& title);
    // Names the icon's picture for a value: a new value with the same picture keeps the icon in place.
    void setIconKey(std::function<QString(double value)> key);
    double value() const { return _value; }
    bool isTablet() const { return _isTablet; }
    MySlider* slider() const { return _slider; }
    RollingNumber* number() const { return _number; }
    QLabel* titleLabel() const { return _title; }
    QWidget* icon() const { return _icon; }

    static double tabletHeight();
    static double phoneHeight();

protected:
    void restyle() override;

private:
    void placeIcon();
    void dropKeptIcons();
    // Where the icon stands in the row: after its leading space. The row holds one fixed-size holder there and
    // the icons are the holder's children, so a new picture for a new value is shown without a relayout of the
    // card or of anything around it.
    static constexpr int iconSlot = 1;
    QWidget* _iconHolder = nullptr;

    double _value;
    bool _isTablet;
    IconMaker _makeIcon;
    std::function<QString(double)> _iconKey;
    QString _iconKeyShown;
    QLabel* _title;
    MySlider* _slider;
    RollingNumber* _number;
    QHBoxLayout* _row;
    QPointer<QWidget> _icon;
    QHash<QString, QPointer<QWidget>> _keptIcons;
    int _iconValue = -1;
};
