#pragma once

#include "kit/ui/View.h"

#include <QPointer>

namespace kit {
class ImageView;
class Label;
}  // namespace kit

// The content of the shared busy overlay: the eight-frame busy animation above a title. Made by
// its layout (BlackHUDCustomViewLayout.cpp), which fills the two outlets.
class BlackHUDCustomView : public kit::View {
    Q_OBJECT

public:
    static constexpr int kFrameCount = 8;
    static constexpr double kCycleDuration = 1.0;

    // Builds the view from its layout and readies it (awakeFromNib).
    static BlackHUDCustomView* loadFromLayout();

    explicit BlackHUDCustomView(const QRectF& frame = QRectF());

    // The view's own set-up once the layout has made it: clear, with the animation playing.
    void awakeFromNib();

    // Outlets (not owned: the view tree holds them).
    QPointer<kit::Label> titleLabel;
    QPointer<kit::ImageView> alertImgV;
};

// The layout: makes the view and its parts and fills the outlets.
BlackHUDCustomView* buildBlackHUDCustomView();
