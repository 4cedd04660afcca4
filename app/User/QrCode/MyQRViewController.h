#pragma once

#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ViewController.h"

#include <QColor>
#include <QPointer>

// "我的二维码": the signed-in user's name as a QR code, black square modules on a white card.
// Without a stored user name there is no code, and the card says how to get one.
class MyQRViewController : public kit::ViewController {
    Q_OBJECT

public:
    MyQRViewController();

    void loadView() override;
    void viewDidLoad() override;

    kit::Image codeImage() const { return codeImage_; }
    int pointType() const { return pointType_; }
    int positionType() const { return positionType_; }
    QColor codeColor() const { return codeColor_; }

    // Outlets of the layout.
    QPointer<kit::ImageView> myQRImageView;
    QPointer<kit::Label> nameLabel;

private:
    kit::Image codeImage_;
    int pointType_ = 0;
    int positionType_ = 0;
    QColor codeColor_;
};

// The layout "MyQRViewController": a white card on the page ground with the code's image view
// and the name under it.
void buildMyQRViewController(MyQRViewController* controller);
