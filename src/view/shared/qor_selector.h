#pragma once
// The input selector of a TK-VRM40: four plain buttons USB, HDMI, TV, Bluetooth on a strip, the one of the
// record's selector filled with the primary colour; below it the chat source in use. A press sends the
// selector, also for the segment already shown as selected. The highlight follows only the record.
#include <array>

#include <QColor>
#include <QWidget>

#include "model/corvane_model.h"

class ElevatedButton;
class QorControlViewModel;
class QLabel;

class QorSelector : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb separatorColor = 0xFF707070;
    static constexpr QRgb inactiveLabelColor = 0xFFA0A0A0;

    explicit QorSelector(QorControlViewModel& vm, QWidget* parent = nullptr);

    // Shows the record's selector and chat source.
    void bind(const CorvaneModel& record);
    ElevatedButton* segment(Selector s) const { return _buttons[size_t(s)]; }
    // The segment shown as selected.
    Selector highlighted() const { return _highlighted; }
    QLabel* chatLine() const { return _chat; }
    static QString chatSourceText(ChatSelector s);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void place();
    void restyle();
    void fitLabel(ElevatedButton* b);

    QorControlViewModel& _vm;
    std::array<ElevatedButton*, 4> _buttons{};
    QLabel* _chat;
    Selector _highlighted = Selector::usb;
    ChatSelector _chatSource = ChatSelector::none;
    bool _styled = false;
    QColor _styledColour;  // the primary colour of the last restyle
};
