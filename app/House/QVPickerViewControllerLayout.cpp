#include "QVPickerViewController.h"

#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Window.h"

#include <memory>

void buildQVPickerViewController(QVPickerViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(0, 0, screen.width(), 366));
    root->setBackgroundColor(QColor(0, 0, 0, 0));
    root->setClipsToBounds(true);

    // Dims the list beneath the column; a touch here (not on a row) asks to close the panel.
    auto* main = new kit::View(QRectF(0, 1, screen.width(), screen.height() - 109));
    main->setBackgroundColor(QColor(0, 0, 0, 90));
    root->addSubview(main);

    auto* indicator = new kit::Label(QRectF(0, 0, screen.width() / 3, 1));
    indicator->setBackgroundColor(QColor(242, 82, 61));
    root->addSubview(indicator);

    QPointer<QObject> guard(controller);
    for (kit::View* view : {root, main}) {
        view->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>([controller, guard](kit::GestureRecognizer& g) {
            if (guard && g.state() == kit::GestureRecognizer::State::Ended)
                controller->touchedOutsideLists();
        }));
    }

    controller->setView(root);
    controller->mainView = main;
    controller->selectImage = indicator;
}
