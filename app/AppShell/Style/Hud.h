#pragma once

#include <QString>

namespace kit {
class View;
}

// How a screen tells the buyer that something is under way, went through or failed. Every screen
// and the reply presenter show their overlays through here, never through the overlays' classes.
namespace AppStyle::Hud {

// The status overlay: a text with a spinner while something runs, then the outcome, which goes by
// itself after a time that grows with its length.
void progress(const QString& text);
void success(const QString& text);
void failure(const QString& text);
void info(const QString& text);
void dismiss();
// Takes the status overlay down only while it still shows `text` (a screen leaving while its own
// progress shows, and not another screen's outcome).
void dismissIfShowing(const QString& text);

// The loading overlay: the black card with the animation, laid over `view` while a whole page
// loads.
void loading(kit::View* view, const QString& title);
void loadingDone();

}  // namespace AppStyle::Hud
