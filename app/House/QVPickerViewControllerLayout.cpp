#include "House/QVPickerViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "House/HouseStyle.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/Window.h"

#include <memory>

void buildQVPickerViewController(QVPickerViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(0, 0, screen.width(), 366));
    root->setBackgroundColor(AppStyle::Colour::clear);
    root->setClipsToBounds(true);

    // Dims the list beneath the column; a touch here (not on a row) asks to close the panel. The
    // builders stretch panel and veil to the bottom of the screen the owner puts them on.
    auto* main = new kit::View(QRectF(0, 1, screen.width(), root->frame().height() - 1));
    main->setBackgroundColor(AppStyle::Colour::dim);
    root->addSubview(main);

    for (kit::View* view : {root, main}) {
        view->addGestureRecognizer(std::make_shared<kit::TapGestureRecognizer>(
            kit::guarded(controller, [controller](kit::GestureRecognizer& g) {
                if (g.state() == kit::GestureRecognizer::State::Ended)
                    controller->panelTouched(g.locationInView(controller->view()));
            })));
    }

    controller->setView(root);
    controller->mainView = main;
}

void buildQVPickerIndicator(QVPickerViewController* controller, int count)
{
    auto* indicator = new TabStrip(QRectF(0, 0, kit::Window::screenSize().width(), 1), QStringList(count, QString()),
                                   HouseStyle::filterPanelIndicator());
    // A touch on it is the panel's.
    indicator->setUserInteractionEnabled(false);
    controller->view()->addSubview(indicator);
    controller->indicator = indicator;
}
