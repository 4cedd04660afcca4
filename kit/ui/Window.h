#pragma once

#include "View.h"
#include "ViewController.h"

#include <memory>

namespace kit {

// The app's one window: the phone's screen (320 x 568 points unless $QUVAN_SCREEN says
// otherwise, drawn at 2x), showing its root controller's view, the screens presented over it,
// and a 20-point status bar on top of everything, whose clock turns as each minute starts.
class Window : public View {
    Q_OBJECT

public:
    explicit Window(const QRectF& frame = QRectF());
    ~Window() override;

    static QSizeF screenSize();
    static Window* keyWindow();
    // Where overlays go: the key window while it shows, else the active window, else the front
    // visible one; null when no window shows.
    static Window* frontWindow();

    Ref<ViewController> rootViewController() const { return root_; }
    void setRootViewController(const Ref<ViewController>& controller);
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }

    // Puts a presented screen's view over everything but the status bar.
    void showPresented(View* view);
    View* statusBar() const { return statusBar_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Once the first frame with the root has been painted whole.
    void firstFramePainted();

    Ref<ViewController> root_;
    View* statusBar_ = nullptr;
    bool painted_ = false;
};

}  // namespace kit
