#pragma once
// The phone home page's bottom navigation bar: Sound, Setting, Update and, in diagnostic mode, Diagnostic.
// Each entry is a box (scaled 44 square, corner radius 4) with its icon centred and the label below. The
// selected entry's box is the primary colour at alpha 128 with a 1-px border; on a Duskmire-edition device the
// edition's button image fills it under a black icon. While navigation is locked no entry is selected and the
// bar takes no taps. A tap reports its section. The entries are buttons named by their labels.
#include <array>

#include <QWidget>

#include "model/corvane_model.h"
#include "state/providers.h"
#include "view/common/painted_text.h"
#include "view/common/tap_button.h"

class PhoneNavigationItem : public TapButton, public PaintedText {
    Q_OBJECT
public:
    PhoneNavigationItem(NavigationSection section, QWidget* parent);

    void bind(bool selected, bool duskmire, const QString& label);
    NavigationSection section() const { return _section; }
    bool isSelected() const { return _selected; }
    bool duskmireFace() const { return _selected && _duskmire; }
    QColor iconColor() const;
    QString label() const { return _label; }
    // The box in the item's coordinates.
    QRect box() const;

    QSize sizeHint() const override;
    // The label under the box.
    QList<PaintedTextRun> paintedTexts() const override;

Q_SIGNALS:
    void tapped(NavigationSection section);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPixmap icon() const;

    NavigationSection _section;
    bool _selected = false;
    bool _duskmire = false;
    QString _label;
};

class PhoneNavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit PhoneNavigationBar(QWidget* parent = nullptr);

    void bind(const CorvaneModel& record, NavigationSection current, bool locked, bool diagnostic);
    PhoneNavigationItem* item(NavigationSection s) const { return _items[size_t(s)]; }
    NavigationSection currentIndex() const { return _current; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(NavigationSection section);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void place();

    std::array<PhoneNavigationItem*, 4> _items{};
    NavigationSection _current = NavigationSection::control;
    int _boundKey = -1;   // what the last bind showed
    QString _boundLabel;
};
