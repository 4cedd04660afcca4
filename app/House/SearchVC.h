#pragma once

#include "House/SearchVCModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

#include <array>
#include <memory>

// The search page: a search box, three hot terms the server names and the user's search history.
// Its rules (the history, the hot terms, where a search leads, when it is built again) are its
// model's (SearchVCModel); the page is built when it loads and again each time it comes back, so
// a return from the results shows the current history and asks for the hot terms again.
class SearchVC : public kit::ViewController,
                 public kit::TableViewDataSource,
                 public kit::TableViewDelegate,
                 public kit::TextFieldDelegate {
    Q_OBJECT

public:
    SearchVC();

    int htype() const { return model_.htype(); }
    void setHtype(int value) { model_.setHtype(value); }
    int sourceFlag() const { return model_.sourceFlag(); }
    void setSourceFlag(int value) { model_.setSourceFlag(value); }
    kit::TableView* mainTable() const { return mainTable_; }
    void setMainTable(kit::TableView* table) { mainTable_ = table; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void hotTouchBtn(kit::Button* sender);
    void leftBarBtnAction();
    void toSearchResults(const QString& keyword);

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
    const kit::Value& data() const { return model_.history(); }
    kit::TableView* tabelview() const { return tabelview_; }
    kit::Button* hotButton(int index) const { return hotButtons_.at(static_cast<size_t>(index)); }
    kit::TextField* searchField() const { return searchField_; }
    QString searchBarText() const { return searchBarText_; }

private:
    friend void buildSearchVCBody(SearchVC* controller);

    void build();
    void showHotTerm(kit::Button* button, const QString& term);
    void buildNavigationBar();
    void initTopSearch();

    SearchVCModel model_;
    QPointer<kit::TableView> tabelview_;
    QPointer<kit::TableView> mainTable_;
    QString searchBarText_;
    std::array<QPointer<kit::Button>, SearchVCModel::kHotTermCount> hotButtons_{};
    QPointer<kit::TextField> searchField_;
    // The views of the last build, replaced by the next.
    QPointer<kit::View> body_;
};

// The layout "SearchVC": on each build, a body that replaces the last build's, with the hot-term
// buttons and, when there is a history, its heading and table.
void buildSearchVCBody(SearchVC* controller);
