/*
 * Turns taps on the emoji board into edits of the attached text field and text view. The
 * constructor loads and publishes the face table, has buildFaceBoard create the views, then
 * connects taps, page changes and scrolling to them. A face is appended to each input's own text,
 * while a deletion starts from one input and goes to both through writeBack. The page control and
 * the scroll view each update the other.
 */
#include "IMChat/ChatScreen/FaceBoard.h"

#include "IMChat/ChatScreen/ChatFaces.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/ui/Image.h"
#include "kit/ui/Tap.h"

#include <algorithm>
#include <cmath>

GrayPageControl::GrayPageControl(const QRectF& frame) : kit::PageControl(frame)
{
    setCurrentPageIndicatorImage(kit::Image::named(QStringLiteral("face_page_dot_current")));
    setPageIndicatorImage(kit::Image::named(QStringLiteral("face_page_dot")));
}

FaceBoard::FaceBoard()
{
    faceMap_ = ChatFaces::loadFaceTable();
    ChatFaces::publishFaceMap(faceMap_);
    const kit::Value languages = kit::SettingsFile::standard().objectForKey(QStringLiteral("AppleLanguages"));
    if (languages.isArray() && !languages.isEmpty() && !languages.at(0).toString().startsWith(QStringLiteral("zh")))
        kit::log(faceMap_.description());
    // Fills the outlets, so it runs before the lines below, which look for the face buttons and
    // hook up deleteButton and facePageControl.
    buildFaceBoard(this);
    for (FaceButton* button : faceButtons())
        kit::onTap(button, this, &FaceBoard::faceButton);
    kit::onTap(deleteButton, this, &FaceBoard::backFace);
    kit::onValueChanged(facePageControl, this, [this] { pageChange(); });
    if (faceView)
        faceView->setDelegate(this);
}

std::vector<FaceButton*> FaceBoard::faceButtons() const
{
    std::vector<FaceButton*> out;
    if (!faceView)
        return out;
    for (QObject* child : faceView->findChildren<FaceButton*>())
        out.push_back(static_cast<FaceButton*>(child));
    // Callers get the faces by number, whatever order the search through the child views gives.
    std::sort(out.begin(), out.end(), [](FaceButton* a, FaceButton* b) { return a->buttonIndex < b->buttonIndex; });
    return out;
}

void FaceBoard::faceButton(kit::Button* sender)
{
    const auto* face = qobject_cast<FaceButton*>(sender);
    if (!face)
        return;
    if (inputTextField)
        inputTextField->setText(ChatFaces::appendingFace(inputTextField->text(), faceMap_, face->buttonIndex));
    if (inputTextView) {
        inputTextView->setText(ChatFaces::appendingFace(inputTextView->text(), faceMap_, face->buttonIndex));
        if (auto delegate = delegate_.lock())
            delegate->textViewDidChange(*inputTextView);
    }
}

void FaceBoard::backFace()
{
    QString text;
    // With both inputs attached the text view's text counts, and writeBack then puts the shortened
    // result into the field as well.
    if (inputTextView)
        text = inputTextView->text();
    else if (inputTextField)
        text = inputTextField->text();
    if (text.isEmpty())
        return;
    writeBack(ChatFaces::deletingBackward(text));
}

void FaceBoard::writeBack(const QString& text)
{
    if (inputTextField)
        inputTextField->setText(text);
    if (inputTextView) {
        inputTextView->setText(text);
        if (auto delegate = delegate_.lock())
            delegate->textViewDidChange(*inputTextView);
    }
}

void FaceBoard::pageChange()
{
    if (!faceView || !facePageControl)
        return;
    const int page = facePageControl->currentPage();
    // Pages lie side by side, so at a width of 320 page 1 starts at x 320.
    faceView->setContentOffset(QPointF(page * faceView->frame().width(), 0), true);
    facePageControl->setCurrentPage(page);
}

void FaceBoard::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    // A width of zero would make the division below meaningless.
    if (!facePageControl || scrollView.frame().width() <= 0)
        return;
    facePageControl->setCurrentPage(
        static_cast<int>(std::floor(scrollView.contentOffset().x() / scrollView.frame().width())));
}
