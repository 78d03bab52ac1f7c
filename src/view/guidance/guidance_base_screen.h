#pragma once
// The frame of every guidance step: a title bar with an optional back arrow, the guidance's step bar, a
// scrolling body at most 414 (scaled) wide that always ends with room to scroll clear of the button band,
// and, when the page has a button text, a band with one wide button over the bottom of the body. The frame
// keeps nothing of its own: a page hands it a new set of fields on every build (the scroll position stays).
#include <functional>
#include <optional>

#include <QPointer>
#include <QWidget>

#include "platform/scheduler.h"
#include "view/common/painted_text.h"
#include "view/theme/elevated_button.h"

class QScrollArea;
#include <QScrollBar>
class QVBoxLayout;
class MessageBarHostWidget;
#include "view/common/my_app_bar.h"

// The scroll position of a body, shared between a page and the frame that shows its body. Gated pages own
// one; the frame attaches it to its scroll view.
class ScrollController : public QObject {
    Q_OBJECT
public:
    explicit ScrollController(QObject* parent = nullptr) : QObject(parent) {}

    bool hasClients() const { return _bar != nullptr; }
    double offset() const;
    double maxScrollExtent() const;
    void jumpTo(double offset);
    // Scrolls linearly to offset (held to the scroll range) over duration.
    void animateTo(double offset, Millis duration);
    bool isAnimating() const { return _animation.isActive(); }

    // The frame's side.
    void attach(QScrollBar* bar);

Q_SIGNALS:
    // Every change of the offset.
    void scrolled();

private:
    QPointer<QScrollBar> _bar;
    TimerHandle _animation;
};

// Title text of the guidance pages: at most two lines, the font shrinking down to 8 where needed.
class TwoLineTitle : public QWidget, public PaintedText {
    Q_OBJECT
public:
    TwoLineTitle(QString text, QWidget* parent = nullptr);
    // In the current language, now and after every language change.
    explicit TwoLineTitle(LocalizedText text, QWidget* parent = nullptr);
    QString text() const { return _text; }
    double fittedSize() const;
    QList<PaintedTextRun> paintedTexts() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;

private:
    QString _text;
    LocalizedText _localized;
};

struct GuidanceBaseScreenFields {
    QString title;
    QWidget* body = nullptr;      // taken over by the frame
    QWidget* progress = nullptr;  // taken over by the frame
    std::optional<QString> buttonText;
    std::optional<QString> disabledButtonMessage;
    std::function<void()> onPressed;  // absent: the button looks disabled
    std::function<void()> onBack;     // absent: the arrow pops the current route
    ScrollController* scrollController = nullptr;
    bool showBack = true;
    bool primary = true;
};

// The bottom button. It is never disabled for the toolkit, so a tap on a button that looks disabled still
// arrives (and shows the page's hint).
class GuidanceButton : public ElevatedButton {
    Q_OBJECT
public:
    explicit GuidanceButton(QWidget* parent = nullptr);
    void setLooksEnabled(bool enabled, bool primary);
    bool looksEnabled() const { return _looksEnabled; }

private:
    bool _looksEnabled = true;
};

class GuidanceBaseScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb background = 0xFF191919;

    explicit GuidanceBaseScreen(QWidget* parent = nullptr);

    // Lays the page out from fields (a new build).
    void setFields(GuidanceBaseScreenFields fields);
    const GuidanceBaseScreenFields& fields() const { return _fields; }

    // Shows text as the page's snack bar for 5 s, replacing the one shown; nothing for an absent text.
    void _showSnackbar(const std::optional<QString>& text);

    MyAppBar* appBar() const { return _appBar; }
    QWidget* body() const { return _fields.body; }
    QWidget* progress() const { return _fields.progress; }
    GuidanceButton* button() const { return _button; }
    QWidget* band() const { return _band; }
    QScrollArea* scrollArea() const { return _scroll; }
    QWidget* bottomSpace() const { return _bottomSpace; }
    MessageBarHostWidget* snackbarHost() const { return _snackbars; }
    ScrollController* scrollController() const;

    // B, T and G: the button's height, the space above it and below it.
    static double buttonHeight();
    static double spaceAboveButton();
    static double spaceBelowButton();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void placeBand();
    void pressed();

    GuidanceBaseScreenFields _fields;
    QVBoxLayout* _column = nullptr;
    QPointer<MyAppBar> _appBar;
    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _bodyColumn = nullptr;
    QWidget* _bottomSpace = nullptr;
    QPointer<QWidget> _band;
    QPointer<GuidanceButton> _button;
    MessageBarHostWidget* _snackbars = nullptr;
    ScrollController* _ownScroll = nullptr;
};

// One column of the body: the maximum width of the guidance bodies (414 scaled).
double guidanceBodyMaxWidth();
