#include "view/phone/select_sound_mode_menu.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QEvent>
#include <QMenu>
#include <QPainter>

#include "l10n/app_localizations.h"
#include "platform/scheduler.h"
#include "model/sound_mode.h"
#include "state/providers.h"
#include "view/common/menu_follower.h"
#include "view/theme/my_text_styles.h"
#include "view/util/size_extension.h"
#include "view_model/qor_control_view_model.h"

namespace {
// Menu texts are shown as they stand: "&" would otherwise mark a shortcut.
QString menuText(const QString& s) {
    QString t = s;
    return t.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
constexpr QRgb underlineColor = 0x61FFFFFF;
constexpr double arrowRoom = 24;
// The least room the menu leaves at either side of the window.
constexpr int menuMargin = 8;
}  // namespace

SelectSoundModeMenu::SelectSoundModeMenu(const ControlContext& services, CorvaneModelPtr model, QWidget* parent)
    : TapButton(parent), _model(std::move(model)), _services(services) {
    setObjectName(QStringLiteral("SelectSoundModeMenu"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { openMenu(); });
    setAccessibleName(AppLocalizations::of().selectSoundModeMenuName());
    _services.state.locale.watch(this, [this](const QString&) {
        setAccessibleName(AppLocalizations::of().selectSoundModeMenuName());
        refreshTexts();
    });
    refreshTexts();
    // Its height and text are the scaled font's.
    new MenuFollower(this, [this] { return _menu.data(); }, menuMargin);
    SizeExtension::onRescale(this, [this] {
        updateGeometry();
        update();
        // An open menu takes the new scale and its new place under the button, once the page is laid out;
        // MenuFollower keeps it there while the page settles.
        if (_menu && _menu->isVisible())
            scheduler().singleShot(Millis(100), this, [this] {
                if (_menu && _menu->isVisible() && isVisible()) openMenu();
            });
    });
}

SelectSoundModeMenu::~SelectSoundModeMenu() { delete _menu; }

QMenu* SelectSoundModeMenu::menu() const { return _menu; }

QorControlViewModel& SelectSoundModeMenu::vm() const { return _services.vm; }

void SelectSoundModeMenu::setModel(CorvaneModelPtr model) {
    _model = std::move(model);
    refreshTexts();
}

std::optional<int> SelectSoundModeMenu::selectedIndexFor(const CorvaneModel& record) {
    if (!record.soundMode) return std::nullopt;
    const auto& order = record.soundModeOrder;
    const auto it = std::find(order.begin(), order.end(), record.soundMode->value);
    if (it == order.end()) return std::nullopt;
    return int(it - order.begin());
}

void SelectSoundModeMenu::refreshTexts() {
    const auto ids = _ids;
    const auto texts = _texts;
    const auto selected = _selected;
    _ids.clear();
    _texts.clear();
    _selected.reset();
    if (_model) {
        _ids = _model->soundModeOrder;
        // The view-model names the selected device's modes (custom presets by their names).
        const bool named = vm().state() != nullptr;
        for (int64_t id : _ids) {
            if (named) {
                _texts.push_back(vm().getSoundModeName(int(id)));
            } else {
                const SoundModePtr mode = _model->getSoundMode(id);
                _texts.push_back(mode ? mode->name : QString());
            }
        }
        _selected = selectedIndexFor(*_model);
    }
    if (ids == _ids && texts == _texts && selected == _selected) return;  // shows the same
    updateGeometry();
    update();
    // An open menu shows the entries and the tick as they are now, not as they were when it opened; after
    // this turn, so a burst of records rebuilds it once and never inside its own signal.
    if (_menu && _menu->isVisible() && !_followPending) {
        _followPending = true;
        scheduler().nextTurn(this, [this] {
            _followPending = false;
            if (_menu && _menu->isVisible()) openMenu();
        });
    }
}

QString SelectSoundModeMenu::entryText(int index) const {
    return index >= 0 && index < int(_texts.size()) ? _texts[size_t(index)] : QString();
}

QString SelectSoundModeMenu::shownText() const { return _selected ? entryText(*_selected) : QString(); }

QMenu* SelectSoundModeMenu::buildMenu() {
    delete _menu;
    _menu = new QMenu(this);
    _menu->setObjectName(QStringLiteral("soundModeMenu"));
    const TextStyle style = MyTextStyles::displayMedium();
    _menu->setFont(style.font());
    _menu->setStyleSheet(QStringLiteral("QMenu { background-color: %1; color: %2; }"
                                        "QMenu::item { padding: 8px 16px; }"
                                        "QMenu::item:selected { background-color: rgba(255,255,255,31); }")
                             .arg(QColor::fromRgba(menuBackground).name(QColor::HexRgb),
                                  style.color.name(QColor::HexArgb)));
    _menu->setMinimumWidth(width());
    for (int i = 0; i < entryCount(); ++i) {
        QAction* a = _menu->addAction(menuText(entryText(i)));
        a->setData(i);
        a->setCheckable(true);
        a->setChecked(_selected == i);
    }
    // No wider than the window less its margins (a window the size of its screen would cut it): the names
    // that would make it wider are shortened.
    const int room = window()->width() - 2 * menuMargin;
    const int excess = _menu->sizeHint().width() - std::max(room, width());
    if (excess > 0) {
        const QFontMetricsF fm(_menu->font());
        double widest = 0;
        for (int i = 0; i < entryCount(); ++i) widest = std::max(widest, fm.horizontalAdvance(entryText(i)));
        const double allowed = std::max(0.0, widest - excess);
        const QList<QAction*> actions = _menu->actions();
        for (int i = 0; i < entryCount() && i < actions.size(); ++i)
            if (fm.horizontalAdvance(entryText(i)) > allowed)
                actions[i]->setText(menuText(fm.elidedText(entryText(i), Qt::ElideRight, allowed)));
    }
    // Its names are shortened on purpose where the window has not the room.
    _menu->setProperty("clipsText", true);
    connect(_menu, &QMenu::triggered, this, [this](QAction* a) { choose(a->data().toInt()); });
    return _menu;
}

void SelectSoundModeMenu::openMenu() {
    QMenu* m = buildMenu();
    MenuFollower::showUnder(m, this, menuMargin);
}

void SelectSoundModeMenu::choose(int index) {
    if (!_model || index < 0 || index >= entryCount()) return;
    vm().actions().setSoundMode(_model->getSoundMode(_ids[size_t(index)]));
}

QSize SelectSoundModeMenu::sizeHint() const {
    const QFontMetrics fm(MyTextStyles::displayMedium().font());
    int widest = 0;
    for (const QString& t : _texts) widest = std::max(widest, fm.horizontalAdvance(t));
    const int h = std::max(int(std::lround(SizeExtension::wMax(36))), fm.height() + 12);
    return QSize(widest + int(arrowRoom) + 8, h);
}

QSize SelectSoundModeMenu::minimumSizeHint() const { return QSize(int(arrowRoom) + 8, sizeHint().height()); }

QList<PaintedTextRun> SelectSoundModeMenu::paintedTexts() const {
    const QFont font = MyTextStyles::displayMedium().font();
    const QRectF textBox(4, 0, std::max(0.0, width() - arrowRoom - 8), height() - 1);
    return {{QFontMetrics(font).elidedText(shownText(), Qt::ElideRight, int(textBox.width())), font, textBox,
             Qt::AlignLeft | Qt::AlignVCenter, true}};
}

void SelectSoundModeMenu::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TextStyle style = MyTextStyles::displayMedium();
    p.setPen(style.color);
    for (const PaintedTextRun& run : paintedTexts()) run.draw(p);
    // The drop-down arrow and the underline.
    p.setPen(Qt::NoPen);
    p.setBrush(style.color);
    const double ax = width() - arrowRoom / 2 - 2;
    const double cy = height() / 2.0;
    QPolygonF tri;
    tri << QPointF(ax - 5, cy - 2.5) << QPointF(ax + 5, cy - 2.5) << QPointF(ax, cy + 3.5);
    p.drawPolygon(tri);
    p.fillRect(QRectF(0, height() - 1, width(), 1), QColor::fromRgba(underlineColor));
}
