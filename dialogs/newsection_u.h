#pragma once
// TfmNewSection: the section editor dialog. One object serves the whole run;
// callers set its title, texts, the enabled state of the name field and the
// case mode of the sub item field, call ShowModal and read the texts back.
// Everything stays as the last use left it, the focus and position included.
#include <QDialog>
#include <QPoint>
#include <QPointer>

#include <optional>

#include "controls/editn.h"
#include "dialogs/bitbtn.h"

class QFrame;
class QLabel;

class TfmNewSection : public QDialog {
    Q_OBJECT
public:
    explicit TfmNewSection(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* Label1;
    QLabel* Label2;
    TEditN* edSectionName;
    TEditN* edSubitemString;
    TBitBtn* BitBtn1;
    TBitBtn* BitBtn2;

    // Sets the dialog up for one command, in this order: the title, the
    // section name field's letter case (when given), the section name and
    // whether it may be changed, the sub item field's letter case (only when
    // given: otherwise it stays as the last user left it), the sub item text.
    void Prepare(const QString& title, const QString& sectionName, bool nameEnabled, const QString& subItem,
                 std::optional<TEditCharCase> subItemCase = std::nullopt,
                 std::optional<TEditCharCase> nameCase = std::nullopt);

    // Shows the dialog modally and returns mrOk (1) or mrCancel (2); closing
    // it any other way gives mrCancel.
    int ShowModal();

    void done(int result) override;
    void reject() override;

protected:
    // A window manager that offers to minimize the dialog anyway gets it back
    // at once: the window it belongs to waits for it and takes no input.
    void changeEvent(QEvent* event) override;

private:
    QPoint CentredOnScreen();
    QWidget* FirstEnabledControl() const;

    bool placed_ = false;
    QPoint lastPos_;
    QPointer<QWidget> lastFocus_;
};
