#pragma once
// TBitBtn: a push button with a glyph whose kind sets caption, glyph, default
// and cancel roles and the modal result it gives its dialog when clicked.
#include <QIcon>
#include <QPushButton>

enum TBitBtnKind { bkCustom, bkOK, bkCancel };

class TBitBtn : public QPushButton {
    Q_OBJECT
public:
    // Modal results, as QDialog::exec returns them.
    enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

    explicit TBitBtn(TBitBtnKind kind, QWidget* parent = nullptr);

    TBitBtnKind Kind() const { return kind_; }
    // What a click sets as the modal result of the dialog holding the button
    // (mrNone: the click does not close it).
    int ModalResult() const { return modalResult_; }
    // The button that Escape stands for.
    bool Cancel() const { return cancel_; }

    // The glyph of a kind: a drawn check mark or cross; the disabled form is
    // a grey outline.
    static QIcon Glyph(TBitBtnKind kind);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TBitBtnKind kind_;
    int modalResult_ = mrNone;
    bool cancel_ = false;
};
