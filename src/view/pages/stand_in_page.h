#pragma once
// A page of a screen that is not built yet: it names itself, has a back arrow where it was pushed over
// another page, and otherwise does what the screens around it rely on.
#include <QLabel>
#include <QWidget>

class StandInPage : public QWidget {
    Q_OBJECT
public:
    // pageName is the screen's class name, also the widget's object name.
    explicit StandInPage(const QString& pageName, QWidget* parent = nullptr);
    QString pageName() const { return objectName(); }
    // The column below the header, for a page's own controls.
    QWidget* body() const { return _body; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    QLabel* _title;
    QLabel* _notice;
    QWidget* _back;
    QWidget* _body;
};
