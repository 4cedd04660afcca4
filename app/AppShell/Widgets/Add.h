#pragma once

#include <QString>

namespace kit {
class AttachedHUD;
class View;
}  // namespace kit

// Short notices on the view-attached overlay. A view given as null means the key window.
namespace Add {

// The text under the named icon over the view, hiding itself (animated) 0.7 seconds later.
void show(const QString& text, const QString& icon, kit::View* view);
void showError(const QString& text, kit::View* toView);
void showSuccess(const QString& text, kit::View* toView);
// The busy indicator and the text over the dimmed view; the caller hides it (it then removes
// itself).
kit::AttachedHUD* showMessag(const QString& text, kit::View* toView);

}  // namespace Add
