#pragma once
// TEditN: a one-line edit field with focus colours, an upper-case mode, an
// Enter key that moves to the next control, and Shift+Escape to take back
// what was typed since the field was entered.
#include <QColor>
#include <QLineEdit>
#include <QString>

class QFocusEvent;
class QKeyEvent;

enum TEditCharCase { ecNormal, ecUpperCase };

class TEditN : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditN(QWidget* parent = nullptr);

    TEditCharCase CharCase() const { return charCase_; }
    // Switching to ecUpperCase converts the text already there; switching
    // back to ecNormal leaves it as it is.
    void SetCharCase(TEditCharCase mode);

    QString Text() const { return text(); }
    // Sets the text (upper-cased in ecUpperCase mode); the caret goes to the
    // start and nothing is selected.
    void SetText(const QString& text);

    // Selects the whole text when the field is entered by keyboard.
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }

    // True while the field shows its focused look (white, navy text).
    bool LooksFocused() const { return looksFocused_; }

    // The colours; the defaults are those of the section editor dialog.
    static inline const QColor ColorNotFocused{0xC0, 0xC0, 0xC0};  // silver
    static inline const QColor ColorOnFocus{Qt::white};
    static inline const QColor FontColorOnFocus{0x00, 0x00, 0x80};  // navy
    static inline const QColor FontColorOnNotFocus{Qt::black};
    static inline const QColor ColorDisabledText{0x80, 0x80, 0x80};  // grey

    // Upper case by the rules of the system's locale ("straße" -> "STRASSE").
    static QString ToUpper(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Entered(Qt::FocusReason reason);
    void Left();
    void ApplyColors();
    bool DefaultButtonTakesEnter() const;
    void OnFocusChanged(QWidget* old, QWidget* now);

    TEditCharCase charCase_ = ecNormal;
    bool autoSelect_ = true;
    bool hadFocus_ = false;
    bool looksFocused_ = false;
    QString enteredText_;
};
