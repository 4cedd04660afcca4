#pragma once

#include "kit/ui/View.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace kit {
class Button;
}

// Hears which name of a ButtonsView was chosen.
class ButtonsViewDelegate {
public:
    virtual ~ButtonsViewDelegate() = default;
    virtual void selectButtonClickEvent(const QString& name) = 0;
};

// A bordered row of equally wide buttons, one per name (button i has the tag 10 + i), of which
// exactly one is selected; a tap selects its button and reports its name, also when it was
// selected already.
class ButtonsView : public kit::View {
    Q_OBJECT

public:
    static constexpr int kFirstTag = 10;

    // No names and no buttons.
    ButtonsView();
    explicit ButtonsView(const QRectF& frame);
    ButtonsView(const QRectF& frame, const QStringList& buttonNames);

    QStringList buttonNames() const { return _buttonNames; }
    // Not retained.
    std::shared_ptr<ButtonsViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<ButtonsViewDelegate>& delegate) { delegate_ = delegate; }

    // The buttons' touch-up-inside action.
    void buttonClick(kit::Button* button);

private:
    QStringList _buttonNames;
    std::weak_ptr<ButtonsViewDelegate> delegate_;
};
