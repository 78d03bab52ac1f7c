#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("CORVANE Engine is starting…"));
    label.setWindowTitle(QStringLiteral("CORVANE Engine"));
    label.setAlignment(Qt::AlignCenter);
    label.resize(1024, 768);
    label.show();
    return app.exec();
}
