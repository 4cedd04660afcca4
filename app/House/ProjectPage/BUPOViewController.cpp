/*
 * Shows groups of pictures full screen: a row of group buttons on top, a paged strip of pictures,
 * and a counter below. photosArr_ holds the groups, with a name in "tname" and picture paths in
 * "imgurl", and currentTypeIndex_ says which group shows. loadView() makes the empty widgets and
 * viewDidLoad() wires and fills them. A touched group button changes the index and rebuilds the
 * strip, while scrolling only rewrites the counter.
 */
#include "House/ProjectPage/BUPOViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/ImageSaveManager.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Log.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Window.h"

#include <algorithm>
#include <cmath>

BUPOViewController::BUPOViewController() = default;

void BUPOViewController::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::black, AppStyle::Page::Stretch::No);

    auto* back = new kit::Button(QRectF(4, 22, 40, 40));
    back->setImage(kit::Image::named(QStringLiteral("back_prev_n.png")));
    root->addSubview(back);

    auto* buttons = new kit::ScrollView(QRectF(48, 22, screen.width() - 56, kTypeBarHeight));
    buttons->showsHorizontalScrollIndicator = false;
    root->addSubview(buttons);

    const double top = 72;
    // The strip stops 60 points above the screen's bottom to leave room for the counter. On a
    // screen 667 high it covers 72 to 607, and the counter 617 to 647.
    auto* pictures = new kit::ScrollView(QRectF(0, top, screen.width(), screen.height() - top - 60));
    pictures->pagingEnabled = true;
    pictures->showsHorizontalScrollIndicator = false;
    root->addSubview(pictures);

    auto* counter = new kit::Label(QRectF(0, screen.height() - 50, screen.width(), 30));
    counter->setTextColor(AppStyle::Colour::white);
    counter->setTextAlignment(Qt::AlignCenter);
    counter->setFont(AppStyle::Font::body(16));
    root->addSubview(counter);

    setView(root);
    backButton = back;
    scrollBtns = buttons;
    scrollImages = pictures;
    currentNumLab = counter;
}

void BUPOViewController::viewDidLoad()
{
    // The delegate and the back button are wired before the pictures and group buttons are built.
    // Both builders read currentTypeIndex_, so the marked button and the shown group agree from
    // the start.
    kit::ViewController::viewDidLoad();
    if (scrollImages)
        scrollImages->setDelegate(this);
    if (backButton)
        kit::onTap(backButton, this, &BUPOViewController::backBtnAction);
    createPhotosImage();
    createTypeBtns();
}

// Can be called again: the old buttons are deleted and the row is built anew from photosArr_.
// deleteLater() frees them only once control is back in the event loop.
void BUPOViewController::createTypeBtns()
{
    if (!scrollBtns)
        return;
    for (const auto& button : typeBtns_)
        if (button)
            button->deleteLater();
    typeBtns_.clear();
    const qsizetype n = photosArr_.isArray() ? photosArr_.count() : 0;
    for (qsizetype i = 0; i < n; ++i) {
        auto* button =
            new kit::Button(QRectF(static_cast<double>(i) * kTypeButtonStep + 5, 0, kTypeButtonWidth, kTypeBarHeight),
                            kit::Button::Type::System);
        button->setTitle(CellText::changeString(photosArr_.at(i)["tname"]));
        button->setTitleColor(static_cast<unsigned>(i) == currentTypeIndex_ ? AppStyle::Colour::orange
                                                                            : AppStyle::Colour::white);
        // Tags count from 1, and typebtn() takes the 1 off again to find the group: the third
        // button has tag 3 and opens group 2.
        button->setTag(static_cast<int>(i) + 1);
        kit::onTap(button, this, &BUPOViewController::typebtn);
        scrollBtns->addSubview(button);
        typeBtns_.emplace_back(button);
    }
    const auto count = static_cast<double>(n);
    // Adds 10 points for the gaps between buttons, one gap fewer than there are buttons: three
    // buttons give three widths plus 20.
    scrollBtns->setContentSize(QSizeF(count * kTypeButtonWidth + count * 10 - 10, kTypeBarHeight));
}

kit::Value BUPOViewController::shownPictures() const
{
    // An index past the groups, or a group without a list, shows no pictures.
    if (!photosArr_.isArray() || currentTypeIndex_ >= photosArr_.count())
        return kit::Value::array();
    const kit::Value list = photosArr_.at(currentTypeIndex_)["imgurl"];
    return list.isArray() ? list : kit::Value::array();
}

// Drops one slash at the root's end, because the path has to bring its own leading one: root "a/"
// and path "/b.jpg" give "a/b.jpg".
QString BUPOViewController::pictureAddress(const QString& path)
{
    QString root = ApiServerRoot();
    if (root.endsWith(u'/'))
        root.chop(1);
    return root + path;
}

std::vector<kit::View*> BUPOViewController::pictureViews() const
{
    std::vector<kit::View*> views;
    if (!scrollImages)
        return views;
    // The tag tells pictures from other subviews of the scroll view, so nothing else put there may
    // have a tag of kFirstPictureTag or above. Sorting by tag gives the order of the pages.
    for (kit::View* view : scrollImages->subviews())
        if (view->tag() >= kFirstPictureTag)
            views.push_back(view);
    std::sort(views.begin(), views.end(), [](kit::View* a, kit::View* b) { return a->tag() < b->tag(); });
    return views;
}

void BUPOViewController::createPhotosImage()
{
    if (!scrollImages)
        return;
    // Walks a separate list, so taking views out of the scroll view does not disturb the loop.
    for (kit::View* view : pictureViews()) {
        view->removeFromSuperview();
        view->deleteLater();
    }
    const QSizeF size = scrollImages->frame().size();
    const kit::Value pictures = shownPictures();
    const auto n = static_cast<int>(pictures.count());
    // Each group starts on its first picture.
    scrollImages->setContentOffset(QPointF(0, 0));
    if (currentNumLab)
        currentNumLab->setText(kit::stringWithFormat(QStringLiteral("%i/%i"), {1, n}));

    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x320"));
    // Asked once per rebuild, so all pictures of a group are treated alike: either they are loaded
    // or they keep the placeholder.
    const bool load = CustomTool::shouldLoadPictures();
    const ImageSaveManager saver;
    for (int i = 0; i < n; ++i) {
        // One page per picture: at a width of 375 the third starts at x = 750, which fits the
        // paging and the page sum in scrollViewDidScroll().
        auto* picture = new kit::ImageView(QRectF(size.width() * i, 0, size.width(), size.height()));
        picture->setContentMode(kit::View::ContentMode::ScaleAspectFit);
        picture->setTag(kFirstPictureTag + i);
        scrollImages->addSubview(picture);
        if (load)
            saver.showWithUrlPath(picture, pictureAddress(CellText::changeString(pictures.at(i))),
                                  SAVE_IMAGE_MODULE_NEW_HOUSE_DETAIL, placeholder);
        else
            picture->setImage(placeholder);
    }
    scrollImages->setContentSize(QSizeF(size.width() * n, size.height()));
}

void BUPOViewController::typebtn(kit::Button* sender)
{
    // Has to be set before the rebuild, which finds its pictures through this index.
    currentTypeIndex_ = static_cast<unsigned>(sender->tag() - 1);
    createPhotosImage();
    for (const auto& button : typeBtns_)
        if (button)
            button->setTitleColor(button->tag() == sender->tag() ? AppStyle::Colour::orange : AppStyle::Colour::white);
    if (scrollBtns) {
        const QSizeF bar = scrollBtns->frame().size();
        // The row has two resting places: groups 0 to 2 bring its start into view, and later ones
        // the stretch one bar width further on. On a screen 375 wide the bar is 319, so group 3
        // asks for 319 to 638.
        const double x = currentTypeIndex_ >= 3 ? bar.width() : 0;
        scrollBtns->scrollRectToVisible(QRectF(x, 0, bar.width(), bar.height()), true);
    }
}

void BUPOViewController::backBtnAction(kit::Button*)
{
    dismissViewControllerAnimated(true);
}

void BUPOViewController::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    if (&scrollView != scrollImages.data() || !currentNumLab)
        return;
    // A width of 0 would make the division below meaningless, so the counter stays as it is.
    const double width = scrollView.frame().width();
    if (width <= 0)
        return;
    // Counts from 1 and changes when a page is half way in. At a width of 375, offset 0 gives
    // floor(-0.5) + 2 = 1, and offset 200 gives floor(0.03) + 2 = 2.
    const int page = static_cast<int>(std::floor((scrollView.contentOffset().x() - width / 2) / width)) + 2;
    currentNumLab->setText(
        kit::stringWithFormat(QStringLiteral("%i/%i"), {page, static_cast<int>(shownPictures().count())}));
}
