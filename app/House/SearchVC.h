#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <array>
#include <memory>

// The search page: a search box, three hot terms the server names and the user's search history
// (the plain setting `record`, newest first, each keyword once). A search from the box or a hot
// term is recorded; every search opens the results page with the page's kind and source flag.
// The page is built when it loads and again each time it comes back, so a return from the
// results shows the current history and asks for the hot terms again.
class SearchVC : public kit::ViewController,
                 public kit::TableViewDataSource,
                 public kit::TableViewDelegate,
                 public kit::TextFieldDelegate {
    Q_OBJECT

public:
    static const QString kClearHistoryText;  // "清除历史记录"

    SearchVC();

    int htype() const { return htype_; }
    void setHtype(int value) { htype_ = value; }
    int sourceFlag() const { return sourceFlag_; }
    void setSourceFlag(int value) { sourceFlag_ = value; }
    kit::TableView* mainTable() const { return mainTable_; }
    void setMainTable(kit::TableView* table) { mainTable_ = table; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void hotTouchBtn(kit::Button* sender);
    void leftBarBtnAction();
    void toSearchResults(const QString& keyword);
    // Puts the keyword first in the stored history, once.
    static void recordSearch(const QString& keyword);
    static kit::Value readRecord();

    bool shouldChangeCharactersInRange(kit::TextField& textField, kit::TextRange range,
                                       const QString& replacementString) override;
    bool textFieldShouldReturn(kit::TextField& textField) override;

    // The hot terms' reply.
    void getSearchTerm(bool status, const kit::Value& result);

    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

    // What the last build made.
    const kit::Value& data() const { return data_; }
    kit::TableView* tabelview() const { return tabelview_; }
    kit::Button* hotButton(int index) const { return hotButtons_.at(static_cast<size_t>(index)); }
    kit::TextField* searchField() const { return searchField_; }
    QString searchBarText() const { return searchBarText_; }

private:
    void build();
    void initview();
    void buildNavigationBar();
    void initTopSearch();

    int htype_ = 0;
    int sourceFlag_ = 0;
    kit::Value data_ = kit::Value::array();
    QPointer<kit::TableView> tabelview_;
    QPointer<kit::TableView> mainTable_;
    QString searchBarText_;
    std::array<QPointer<kit::Button>, 3> hotButtons_{};
    QPointer<kit::TextField> searchField_;
    // The views of the last build, replaced by the next.
    QPointer<kit::View> body_;
    bool builtForFirstAppearance_ = false;
    bool keyboardOffered_ = false;  // on the first appearance only, unless a search left the page first
};
