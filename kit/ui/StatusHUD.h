#pragma once

#include <QString>

#include <vector>

namespace kit {

class AttachedHUD;

// The status overlay: a dark rounded box in the middle of the front window with a spinner, the
// notice icon "success.png" or "error.png", or only a text. Success, error and info texts hide by
// themselves after 0.06 seconds per character plus 0.3 seconds on the process clock; the busy
// form stays until dismissed. One overlay for the whole app: a new text replaces the one shown.
// Touches pass through it to the screen.
class StatusHUD {
public:
    enum class Kind { None, Busy, Success, Error, Info };
    struct Shown {
        Kind kind;
        QString text;
    };

    static void show();
    static void showWithStatus(const QString& status);
    static void showSuccessWithStatus(const QString& status);
    static void showErrorWithStatus(const QString& status);
    static void showInfoWithStatus(const QString& status);
    static void dismiss();

    static bool isVisible();
    static Kind kind();
    static QString status();
    static double displayDurationForString(const QString& status);

    // What the overlay showed, oldest first (the last 100), for tests and diagnostics.
    static std::vector<Shown> history();
    static void clearHistory();

    // The overlay drawn now (null while nothing is shown or there is no window), for a look in tests.
    static AttachedHUD* overlay();
};

}  // namespace kit
