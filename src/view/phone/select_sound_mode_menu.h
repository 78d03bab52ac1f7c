#pragma once
// The phone equaliser card's drop-down of sound modes: every id of the record's order, enabled or not, each
// named by the view-model as plain text; the entry shown is the first that holds the current mode's id (none
// when the record has no current mode or its id is not listed). Choosing one makes it the current mode and
// sends it; a new record only changes what is shown, in the open menu too. A button: a click, Space or Return
// opens the menu.
#include <optional>
#include <vector>

#include <QPointer>

#include "model/corvane_model.h"
#include "view/common/painted_text.h"
#include "view/common/tap_button.h"
#include "view/util/control_context.h"

class QMenu;
class QorControlViewModel;

class SelectSoundModeMenu : public TapButton, public PaintedText {
    Q_OBJECT
public:
    static constexpr QRgb menuBackground = 0xFF191919;

    SelectSoundModeMenu(const ControlContext& services, CorvaneModelPtr model, QWidget* parent = nullptr);
    ~SelectSoundModeMenu() override;
    // Shows a new record; sends nothing.
    void setModel(CorvaneModelPtr model);
    const CorvaneModelPtr& model() const { return _model; }

    // The entries: the record's order as it stands, and their names.
    const std::vector<int64_t>& entryIds() const { return _ids; }
    int entryCount() const { return int(_ids.size()); }
    QString entryText(int index) const;
    // The entry shown as chosen, or none.
    std::optional<int> selectedIndex() const { return _selected; }
    QString shownText() const;
    // The entry a record shows as chosen: the first position of its current mode's id in its order.
    static std::optional<int> selectedIndexFor(const CorvaneModel& record);

    // The menu as the entries stand now (what a click opens).
    QMenu* buildMenu();
    QMenu* menu() const;
    // The user chose entry index: that mode becomes current and is sent.
    void choose(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The chosen entry's name left of the arrow.
    QList<PaintedTextRun> paintedTexts() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QorControlViewModel& vm() const;
    void refreshTexts();
    void openMenu();

    CorvaneModelPtr _model;
    ControlContext _services;
    std::vector<int64_t> _ids;
    std::vector<QString> _texts;
    std::optional<int> _selected;
    QPointer<QMenu> _menu;
    bool _followPending = false;
};
