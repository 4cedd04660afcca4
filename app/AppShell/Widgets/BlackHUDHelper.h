#pragma once

#include "BlackHUDCustomView.h"
#include "kit/ui/AttachedHUD.h"

#include <QPointer>
#include <QString>

// The one full-page busy overlay of the app: white, hiding the screen beneath, with the busy
// animation and a title, shown over a screen's view while its first data loads. Each show puts
// the same overlay into the view given (moving it from wherever it was); each hide takes it out.
// Main thread only.
class BlackHUDHelper {
public:
    static BlackHUDHelper& shareInstance();

    // A title over `view` (the key window when null), the animation playing.
    void showHUDAtView(kit::View* view, const QString& title);
    void hideHUD();
    // A message with the animation stopped, in the view the overlay was last shown in; it stays
    // until the next hideHUD.
    void showHUDErrorWithMessage(const QString& message);

    static void showBlackHUDAtView(kit::View* view, const QString& title);
    static void hideBlackHUD();
    static void showBlackHUDErrorWithMessage(const QString& message);

    // The overlay and its content, while they exist.
    kit::AttachedHUD* progressHUD() const { return _progressHUD; }
    BlackHUDCustomView* customView() const { return _customView; }

    BlackHUDHelper(const BlackHUDHelper&) = delete;
    BlackHUDHelper& operator=(const BlackHUDHelper&) = delete;

private:
    BlackHUDHelper();
    // Builds the overlay, again if the view it lay in was destroyed with it.
    void init();

    QPointer<BlackHUDCustomView> _customView;
    QPointer<kit::AttachedHUD> _progressHUD;
    QPointer<kit::View> lastView_;
};
