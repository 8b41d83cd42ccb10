#include "dialogs/newsection_u.h"

#include <QLineEdit>
#include <QTimer>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// A label whose text ends at x = `right`, however wide the font makes it.
QLabel* RightJustifiedLabel(const QString& text, int right, int top, int width, int height, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QSize hint = label->sizeHint();
    width = std::max(width, hint.width());
    const int extra = std::max(0, hint.height() - height);
    label->setGeometry(right - width, top - extra / 2, width, height + extra);
    return label;
}

}  // namespace

TfmNewSection::TfmNewSection(QWidget* parent)
    // A small dialog with a title and no buttons on its border: nothing to
    // minimize it away from the modal run that waits for it.
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("fmNewSection"));
    setWindowTitle(QStringLiteral("fmNewSection"));
    setFixedSize(367, 116);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(0, 0, 367, 116);

    Label1 = RightJustifiedLabel(QStringLiteral("Section name :"), 92, 15, 71, 13, Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = RightJustifiedLabel(QStringLiteral("Subitem string :"), 92, 39, 72, 13, Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));

    edSectionName = new TEditN(Panel1);
    edSectionName->setObjectName(QStringLiteral("edSectionName"));
    edSectionName->setGeometry(96, 12, 157, 21);
    edSectionName->SetCharCase(ecUpperCase);

    edSubitemString = new TEditN(Panel1);
    edSubitemString->setObjectName(QStringLiteral("edSubitemString"));
    edSubitemString->setGeometry(96, 36, 250, 21);
    // Each label names its field, also to a screen reader.
    Label1->setBuddy(edSectionName);
    Label2->setBuddy(edSubitemString);

    BitBtn1 = new TBitBtn(bkOK, Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(104, 78, 75, 25);

    BitBtn2 = new TBitBtn(bkCancel, Panel1);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(184, 78, 75, 25);

    setTabOrder(edSectionName, edSubitemString);
    setTabOrder(edSubitemString, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
}

int TfmNewSection::ShowModal()
{
    if (!placed_) {
        move(CentredOnScreen());
        placed_ = true;
    } else {
        move(lastPos_);
    }

    // The control that had the focus when the dialog closed gets it back;
    // the first time, or when that control is disabled now, the first
    // enabled control does. The fields tell an entry from a return by their
    // own look (see TEditN).
    // The window manager keeps the dialog over the window it belongs to.
    if (QWidget* owner = QApplication::activeWindow(); owner != nullptr && owner != this && !parentWidget()) {
        create();
        owner->winId();  // makes its native window
        windowHandle()->setTransientParent(owner->windowHandle());
    }

    QWidget* target = lastFocus_ ? lastFocus_.data() : focusWidget();
    if (!target || !target->isEnabled() || !isAncestorOf(target)) target = FirstEnabledControl();
    if (target) {
        target->setFocus(Qt::OtherFocusReason);
        // Typing replaces the preset text instead of joining it.
        if (auto* field = qobject_cast<QLineEdit*>(target)) field->selectAll();
    }

    return exec() == TBitBtn::mrOk ? TBitBtn::mrOk : TBitBtn::mrCancel;
}

void TfmNewSection::done(int result)
{
    lastFocus_ = focusWidget();
    lastPos_ = pos();
    QDialog::done(result);
}

void TfmNewSection::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) && isVisible()) {
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~Qt::WindowMinimized);
            show();
            raise();
            activateWindow();
        });
    }
}

void TfmNewSection::reject()
{
    done(TBitBtn::mrCancel);
}

QWidget* TfmNewSection::FirstEnabledControl() const
{
    for (QWidget* w : {static_cast<QWidget*>(edSectionName), static_cast<QWidget*>(edSubitemString),
                       static_cast<QWidget*>(BitBtn1), static_cast<QWidget*>(BitBtn2)}) {
        if (w->isEnabled() && !w->isHidden()) return w;
    }
    return nullptr;
}

QPoint TfmNewSection::CentredOnScreen()
{
    QScreen* screen = nullptr;
    if (const QWidget* active = QApplication::activeWindow())
        screen = active->screen();
    else if (parentWidget())
        screen = parentWidget()->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return QPoint(0, 0);
    const QRect area = screen->geometry();
    // The frame counts as far as the window system tells it before the
    // window is first shown.
    create();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QSize size = this->size().grownBy(frame);
    return QPoint(area.x() + std::max(0, (area.width() - size.width()) / 2),
                  area.y() + std::max(0, (area.height() - size.height()) / 2));
}

void TfmNewSection::Prepare(const QString& title, const QString& sectionName, bool nameEnabled, const QString& subItem,
                            std::optional<TEditCharCase> subItemCase, std::optional<TEditCharCase> nameCase)
{
    setWindowTitle(title);
    if (nameCase) edSectionName->SetCharCase(*nameCase);
    edSectionName->SetText(sectionName);
    edSectionName->setEnabled(nameEnabled);
    if (subItemCase) edSubitemString->SetCharCase(*subItemCase);
    edSubitemString->SetText(subItem);
}
