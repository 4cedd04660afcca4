/*
 * Builds the photo album's widgets in code and records them in the controller, which the later
 * steps read back. The frame has to be built first, because the steps that fill the type bar and
 * the picture strip use the controller's scrollBtns and scrollImages without checking them. Both
 * fillers take their counts and texts from the model, so its groups and chosen type must be set
 * before they run. Refilling the bar replaces its buttons, while filling the strip only adds views
 * to those already there.
 */
#include "House/ProjectPage/BUPOViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/ImageSaveManager.h"
#include "House/ProjectPage/ProjectPageStyle.h"
#include "kit/ui/ImageView.h"

void buildBUPOViewController(BUPOViewController* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::black, AppStyle::Page::Stretch::No);
    const QSizeF screen = root->frame().size();

    auto* back = new kit::Button(QRectF(4, 22, 40, 40));
    back->setImage(kit::Image::named(QStringLiteral("back_prev_n.png")));
    root->addSubview(back);

    auto* buttons = new kit::ScrollView(QRectF(48, 22, screen.width() - 56, BUPOViewController::kTypeBarHeight));
    buttons->showsHorizontalScrollIndicator = false;
    root->addSubview(buttons);

    // The album has no bar: its own back button and types sit at the top, the pictures under them.
    const double top = 72;
    // With a screen 568 high the strip is 568 - 72 - 60 = 436 high and ends at 508, ten above the
    // counter, which starts at 518.
    auto* pictures = new kit::ScrollView(QRectF(0, top, screen.width(), screen.height() - top - 60));
    pictures->pagingEnabled = true;
    pictures->showsHorizontalScrollIndicator = false;
    root->addSubview(pictures);

    kit::Label* counter =
        AppStyle::label(root, QRectF(0, screen.height() - 50, screen.width(), 30), ProjectPageStyle::albumCounter());

    controller->setView(root);
    controller->backButton = back;
    controller->scrollBtns = buttons;
    controller->scrollImages = pictures;
    controller->currentNumLab = counter;
}

void buildBUPOTypeButtons(BUPOViewController* controller, const BUPOViewControllerModel& model)
{
    kit::ScrollView* bar = controller->scrollBtns;
    // The old buttons go through deleteLater, so they live until control returns to the event loop
    // and a tap on one of them may rebuild the bar. A button already destroyed reads as null here
    // and is skipped.
    for (const auto& button : controller->typeButtons)
        if (button)
            button->deleteLater();
    controller->typeButtons.clear();
    const int n = model.typeCount();
    for (int i = 0; i < n; ++i) {
        auto* button = new kit::Button(QRectF(i * BUPOViewController::kTypeButtonStep + 5, 0,
                                              BUPOViewController::kTypeButtonWidth, BUPOViewController::kTypeBarHeight),
                                       kit::Button::Type::System);
        button->setTitle(model.typeTitle(i));
        button->setTitleColor(static_cast<unsigned>(i) == model.currentTypeIndex() ? AppStyle::Colour::orange
                                                                                   : AppStyle::Colour::white);
        // Tags start at 1, so the group index is the tag less one.
        button->setTag(i + 1);
        bar->addSubview(button);
        controller->typeButtons.emplace_back(button);
    }
    const auto count = static_cast<double>(n);
    bar->setContentSize(
        QSizeF(count * BUPOViewController::kTypeButtonWidth + count * 10 - 10, BUPOViewController::kTypeBarHeight));
}

void buildBUPOPictures(BUPOViewController* controller, const BUPOViewControllerModel& model)
{
    kit::ScrollView* strip = controller->scrollImages;
    const QSizeF size = strip->frame().size();
    const int n = model.pictureCount();
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x320"));
    // Asked once before the loop, so a single pass never mixes loaded pictures with bare
    // placeholders.
    const bool load = CustomTool::shouldLoadPictures();
    const ImageSaveManager saver;
    for (int i = 0; i < n; ++i) {
        // Each picture is exactly as wide as the strip, so one page holds one picture: at a width
        // of 320 the third starts at 640 and has tag 902.
        auto* picture = new kit::ImageView(QRectF(size.width() * i, 0, size.width(), size.height()));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFit);
        picture->setTag(BUPOViewController::kFirstPictureTag + i);
        strip->addSubview(picture);
        if (load)
            saver.showWithUrlPath(picture, model.pictureAddressAt(i), SAVE_IMAGE_MODULE_NEW_HOUSE_DETAIL, placeholder);
        else
            picture->setImage(placeholder);
    }
    strip->setContentSize(QSizeF(size.width() * n, size.height()));
}
