#pragma once

// A peer of bench/cold_start: a plain Qt Widgets window of the app's size that says "main"
// when its main() starts and "first-frame" when it has painted, then leaves.
#include <QApplication>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>

inline int showMinimalWindow(int argc, char** argv)
{
    std::printf("main\n");
    std::fflush(stdout);
    QApplication app(argc, argv);
    class Frame : public QWidget {
    protected:
        void paintEvent(QPaintEvent*) override
        {
            if (done_)
                return;
            done_ = true;
            std::printf("first-frame\n");
            std::fflush(stdout);
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        }

    private:
        bool done_ = false;
    } window;
    window.resize(320, 568);
    window.show();
    return QApplication::exec();
}
