#pragma once
// Tool bars: a row of flat buttons at fixed positions. Glyphs are drawn grey
// until the pointer is over the button; the buttons take no keyboard focus.
#include <QFrame>
#include <QIcon>
#include <QToolButton>

class TSpeedItem : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedItem(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class TSpeedBar : public QFrame {
    Q_OBJECT
public:
    explicit TSpeedBar(QWidget* parent = nullptr);

    int BtnWidth() const { return btnWidth_; }
    void SetBtnWidth(int width) { btnWidth_ = width; }
    int BtnHeight() const { return btnHeight_; }
    int BtnOffsetVert() const { return btnOffsetVert_; }

    // Adds a button whose left edge is `left` pixels from the bar's left edge.
    // A caption, when given, stands right of the glyph; a "&" marks its mnemonic.
    TSpeedItem* AddItem(const QString& objectName, int left, const QIcon& glyph, const QString& hint,
                        const QString& caption = QString());

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int btnWidth_ = 24;
    int btnHeight_ = 23;
    int btnOffsetVert_ = 3;
    int right_ = 0;
    int shift_ = 0;
};
