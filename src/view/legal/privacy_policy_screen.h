#pragma once
// The privacy-policy consent. Under the route name "/privacy_policy" it is the consent step of a first start:
// "Agree" stores true, asks for the firmware version files and replaces the page by "/home"; "Disagree" stores
// false and fetches nothing. Under any other name ("/home/privacy_policy") it is the settings page: a checkbox
// shows the stored answer (ticked when none is stored) and stores every change at once. Both modes open the
// published policy in the browser.
#include <QCheckBox>
#include <QWidget>

#include "view/common/painted_text.h"

class AppSettingsRepository;
class ElevatedButton;
class MyAppBar;
class QLabel;
class QPushButton;
class StateHolders;

// The checkbox of the settings mode: box on the left, filled with the primary colour and a black tick when on.
class PolicyCheckBox : public QCheckBox, public PaintedText {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;
    QSize sizeHint() const override;
    // The caption right of the box.
    QList<PaintedTextRun> paintedTexts() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint&) const override { return true; }
};

class PrivacyPolicyScreen : public QWidget {
    Q_OBJECT
public:
    // appSettings: the stored answer the page starts from; state: where an answer goes.
    PrivacyPolicyScreen(AppSettingsRepository& appSettings, StateHolders& state, QWidget* parent = nullptr);

    bool isConsentStep() const;
    bool agreed() const { return _agreed; }
    QCheckBox* agreeBox() const { return _box; }
    ElevatedButton* agreeButton() const { return _agreeButton; }
    ElevatedButton* disagreeButton() const { return _disagreeButton; }
    QPushButton* browserButton() const { return _browser; }

    void agree();
    void disagree();
    // Opens the published policy of the current language.
    void openPolicyInBrowser();

protected:
    void showEvent(QShowEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void applyMode();
    void restyle();
    void boxToggled(bool on);

    StateHolders& _state;
    bool _agreed;
    MyAppBar* _appBar;
    QLabel* _heading;
    QLabel* _intro;
    QPushButton* _browser;
    QLabel* _browserText;
    QWidget* _browserIcon;
    PolicyCheckBox* _box;
    QWidget* _boxRow;
    QLabel* _noteNetwork;
    QLabel* _noteLater;
    QWidget* _buttons;
    ElevatedButton* _agreeButton;
    ElevatedButton* _disagreeButton;
};
