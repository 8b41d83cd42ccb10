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

    TBitBtnKind Kind() const { return m_kind; }
    // What a click sets as the modal result of the dialog holding the button
    // (mrNone: the click does not close it).
    int ModalResult() const { return m_modalResult; }
    // The button that Escape stands for.
    bool Cancel() const { return m_cancel; }

    // The glyph of a kind: the desktop's icon when its theme has one, else a
    // drawn check mark or cross; the disabled form is a grey outline.
    static QIcon Glyph(TBitBtnKind kind);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TBitBtnKind m_kind;
    int m_modalResult = mrNone;
    bool m_cancel = false;
};
