#pragma once
// The place where transient message bars are shown: the home page (desktop or phone layout) implements it
// and hands itself to the control view-model as its home context. The feedback service decides what to show
// and when; the host draws the bar (text style, button style, timing of its own dismissal).
#include <functional>

#include <QString>

struct MessageBar {
    // A duration for a bar that stays until it is dismissed or replaced.
    static constexpr int untilDismissed = -1;

    QString text;
    int durationS = 5;
    // Optional button: shown when actionLabel is not empty; onAction runs when it is pressed.
    QString actionLabel;
    std::function<void()> onAction;
    // The button opens something outside the application: its label in displayHint followed by the launch
    // icon.
    bool actionLaunchIcon = false;
};

class MessageBarHost {
public:
    virtual ~MessageBarHost() = default;

    // Shows the bar for bar.durationS seconds. The caller has already dismissed the bar that was showing.
    virtual void showMessageBar(const MessageBar& bar) = 0;
    // Dismisses the bar that is showing, if any.
    virtual void hideCurrentMessageBar() = 0;
    // Language code of the host's current localisation ("en" or "ja").
    virtual QString languageCode() const = 0;
};
