#pragma once

#include "AppShell/Widgets/TableViewWithBlock.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// A sample of the drop-down list: a text field with an arrow button that opens a list of five
// rows under it; choosing a row puts its text in the field and closes the list.
class MainViewController : public kit::ViewController {
    Q_OBJECT

public:
    static constexpr int kRows = 5;
    static constexpr double kOpenHeight = 200;
    static constexpr double kClosedHeight = 1;

    MainViewController();

    void loadView() override;
    void viewDidLoad() override;

    // Opens or closes the list in 0.3 s.
    void changeOpenStatus(kit::Button* sender);
    bool isOpened() const { return isOpened_; }

    // Outlets of the layout.
    QPointer<kit::Button> openButton;
    QPointer<kit::TextField> inputTextField;
    QPointer<TableViewWithBlock> tb;

private:
    bool isOpened_ = false;
};

// The layout "MainViewController": the field, its arrow button and the list under them.
void buildMainViewController(MainViewController* controller);
