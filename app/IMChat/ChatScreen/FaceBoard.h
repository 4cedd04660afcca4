#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/PageControl.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/WeakDelegate.h"

#include <QPointer>

// Told when the board changed the text of its text view.
class FaceBoardDelegate {
public:
    virtual ~FaceBoardDelegate() = default;
    virtual void textViewDidChange(kit::TextView& textView) { (void)textView; }
};

// A face button: the face number 1 to 26.
class FaceButton : public kit::Button {
    Q_OBJECT

public:
    explicit FaceButton(const QRectF& frame = QRectF()) : kit::Button(frame) {}
    int buttonIndex = 0;
};

// The page dots under the faces, drawn with the board's two dot pictures.
class GrayPageControl : public kit::PageControl {
    Q_OBJECT

public:
    explicit GrayPageControl(const QRectF& frame = QRectF());
};

// The emoji board: the input view the chat screen shows in place of the keys. Its 26 faces sit on
// one page in rows of seven; a tap appends the face's code to the input, the delete key takes
// back a whole face code or one character. Making a board publishes the face table ("FaceMap"),
// where the bubbles look the codes up.
class FaceBoard : public kit::View, public kit::ScrollViewDelegate {
    Q_OBJECT

public:
    static constexpr double kHeight = 216;
    static constexpr double kFaceSize = 44;
    static constexpr int kFacesPerRow = 7;
    static constexpr int kFacesPerPage = 28;

    FaceBoard();

    // The inputs the board edits: either, both or neither.
    void setInputTextField(kit::TextField* field) { inputTextField = field; }
    void setInputTextView(kit::TextView* view) { inputTextView = view; }
    void setDelegate(kit::WeakDelegate<FaceBoardDelegate> delegate) { delegate_ = std::move(delegate); }
    const kit::Value& faceMap() const { return faceMap_; }

    void faceButton(kit::Button* sender);
    void backFace();
    void pageChange();
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    // The face buttons in order, for tests.
    std::vector<FaceButton*> faceButtons() const;

    // Outlets of the layout.
    QPointer<kit::ScrollView> faceView;
    QPointer<GrayPageControl> facePageControl;
    QPointer<kit::Button> deleteButton;
    QPointer<kit::TextField> inputTextField;
    QPointer<kit::TextView> inputTextView;

private:
    void writeBack(const QString& text);

    kit::Value faceMap_;
    kit::WeakDelegate<FaceBoardDelegate> delegate_;
};

// The layout "FaceBoard": the scroll view of faces, the page dots and the delete key.
void buildFaceBoard(FaceBoard* board);
