#pragma once
// The message bar area of a page or dialog: one bar at a time at the bottom of its parent, in the toolkit's
// default look, with the text in displayMediumClip and an optional button (normal style, label padded 12 by
// 8). A bar stays for its duration, until it is dismissed (by the service, its button's action, or a swipe
// down), or until the next one replaces it.
#include <algorithm>

#include <QPointer>
#include <QWidget>

#include "platform/scheduler.h"
#include "services/message_bar_host.h"

class QLabel;
#include "view/common/icon_glyph.h"
#include "view/theme/elevated_button.h"

class MessageBarHostWidget : public QWidget, public MessageBarHost {
    Q_OBJECT
public:
    // Lies over the bottom of parent and follows its size.
    explicit MessageBarHostWidget(QWidget* parent);
    ~MessageBarHostWidget() override;

    // Both act on the host of the topmost page or dialog (of(this)) when that is another one.
    void showMessageBar(const MessageBar& bar) override;
    void hideCurrentMessageBar() override;
    QString languageCode() const override;

    // The host of the topmost page or dialog of the window that holds w, made on that page or dialog when it
    // has none; so a message raised anywhere is seen, not left under a page pushed over it. Outside a
    // navigator: the first ancestor with a host among its direct children.
    static MessageBarHostWidget* of(const QWidget* w);

    // Moves the bar showing here to `to` for the rest of its time: a dialog closing under the bar it showed leaves
    // the message to the page beneath. Nothing when no bar shows here, or `to` is null or this host.
    void handBarTo(MessageBarHostWidget* to);

    bool hasBar() const { return _bar != nullptr; }
    QString currentText() const;
    QString currentActionLabel() const;
    ElevatedButton* actionButton() const { return _button; }
    // The launch icon of a button that opens something outside the application; null otherwise.
    IconGlyph* actionIcon() const { return _icon; }
    QWidget* barWidget() const { return _bar; }
    // The bar showing, as it was asked for (empty text when none shows).
    const MessageBar& currentBar() const { return _message; }
    int shownCount() const { return _shown; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void present(const MessageBar& bar) {
        present(bar, bar.durationS == MessageBar::untilDismissed ? Millis(-1) : Millis(std::max(0, bar.durationS) * 1000));
    }
    void present(const MessageBar& bar, Millis duration);
    void hideOwn();

    QPointer<QWidget> _bar;
    QPointer<QLabel> _label;
    QPointer<ElevatedButton> _button;
    QPointer<IconGlyph> _icon;
    QString _actionLabel;
    MessageBar _message;  // the bar showing, as it was asked for
    Millis _endsAt{0};
    TimerHandle _timer;
    int _shown = 0;
    int _dragStartY = -1;
};
