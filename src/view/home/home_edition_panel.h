#pragma once
// The special editions' extras over the home page's rail: the Lumenfall mascot, the four Lumenfall theme
// buttons, the Duskmire LED toggle and its two colour buttons (the swatches' colours and hint are the bound
// product's, from the product table). A button stands for LED index
// theme.index - 1 and is selected when theme.index == ledIndex + 1; a press sends its index, also when it is
// already selected. The panel covers only its items, so the empty space above them passes clicks to the rail.
#include <string_view>
#include <vector>

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>

#include "model/corvane_model.h"
#include "state/theme/app_theme.h"
#include "view/common/my_tooltip.h"
#include "view/util/control_context.h"

class QorControlViewModel;

class ThemeSelectIconButton : public QAbstractButton {
    Q_OBJECT
public:
    ThemeSelectIconButton(QorControlViewModel& vm, AppTheme theme, QColor color, QWidget* parent = nullptr);
    AppTheme theme() const { return _theme; }
    QColor color() const { return _color; }
    void setColor(QColor color);
    int ledIndex() const { return int(_theme) - 1; }
    bool isSelectedFor(const CorvaneModel& record) const;
    bool selected() const { return _selected; }
    void bind(const CorvaneModel& record);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void nextCheckState() override {}  // the record says which one is selected

private:
    QorControlViewModel& _vm;
    AppTheme _theme;
    QColor _color;
    bool _selected = false;
};

class HomeEditionPanel : public QWidget {
    Q_OBJECT
public:
    explicit HomeEditionPanel(const ControlContext& services, QWidget* parent = nullptr);

    // Whether a record gets the panel at all (one of the three edition features).
    static bool hasEditionFeatures(const CorvaneModel& record);
    void bind(const CorvaneModel& record);

    QWidget* mascot() const { return _mascot; }
    const std::vector<ThemeSelectIconButton*>& lumenfallButtons() const { return _lumenfall; }
    const std::vector<ThemeSelectIconButton*>& duskmireButtons() const { return _duskmire; }
    QWidget* lumenfallPlate() const { return _lumenfallTip; }
    QWidget* duskmirePlate() const { return _duskmireTip; }
    QAbstractButton* ledToggle() const { return _ledToggle; }
    // The neck-speaker picture shown by the toggle: 0, 1, or -1 for none.
    int ledTogglePicture() const;

private:
    ControlContext _services;
    QString _boundKey;  // what the last bind showed
    // Every scaled size of the panel, for the window as it is now.
    void restyle();
    QWidget* plate(const std::vector<std::pair<AppTheme, QColor>>& pairs, double gap,
                   std::vector<ThemeSelectIconButton*>& out);

    QPointer<QWidget> _mascot;
    std::vector<ThemeSelectIconButton*> _lumenfall;
    std::vector<ThemeSelectIconButton*> _duskmire;
    MyTooltip* _lumenfallTip = nullptr;
    MyTooltip* _duskmireTip = nullptr;
    // The texts of the two plates' hints (AppLocalizations::text names), the bound product's.
    std::string_view _byLedHint, _darkHint;
    QAbstractButton* _ledToggle = nullptr;
    QWidget* _neck0 = nullptr;
    QWidget* _neck1 = nullptr;
    QWidget* _gap = nullptr;
    std::vector<std::pair<QLayout*, double>> _plateSpacings;  // each plate's layout and its design gap
};
