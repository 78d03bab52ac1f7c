#pragma once
// An empty filler that takes flex shares of the free space of its row or column.
#include <QBoxLayout>
#include <QWidget>

class ExpandedSpacer : public QWidget {
    Q_OBJECT
public:
    explicit ExpandedSpacer(int flex = 1, QWidget* parent = nullptr) : QWidget(parent), _flex(flex) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    int flex() const { return _flex; }
    // Adds the filler to a box layout with its share.
    static ExpandedSpacer* addTo(QBoxLayout* layout, int flex = 1) {
        auto* s = new ExpandedSpacer(flex);
        layout->addWidget(s, flex);
        return s;
    }

private:
    int _flex;
};
