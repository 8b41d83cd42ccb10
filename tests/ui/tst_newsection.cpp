/*
 * Drives the new-section dialog TfmNewSection through its modal loop as a user would, checking its
 * layout, keys, default button, glyphs, focus memory, position and case modes. Each test builds a
 * dialog and presets texts or focus. It then calls Run, which plays a lambda of key presses and
 * clicks from inside ShowModal once the dialog holds the focus, and returns the modal result or
 * -1. Several tests reuse one dialog across Runs to check what carries over from one showing to
 * the next: focus, selection, position and the edit's case mode. Field backgrounds are read from
 * grabbed pixels and compared with Silver and White.
 */
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "dialogs/newsection_u.h"

namespace {

// Returns the application's focus widget, or null when nothing has the focus. Key and Type send to
// whatever this returns at call time, so each key goes where the previous one left the focus.
QWidget* Focused()
{
    return QApplication::focusWidget();
}

QString FocusedName()
{
    // Empty when nothing has the focus, so a comparison with an expected name fails instead of
    // dereferencing null.
    return Focused() ? Focused()->objectName() : QString();
}

void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(Focused(), key, mods);
}

void Type(const QString& text)
{
    // Each character goes as its own click with Key_unknown and only the text set, so the edit
    // inserts it through its own text handling, case mode included, with no key code that could
    // act as a shortcut.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, Focused(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Runs ShowModal with `steps` played from inside its modal loop once the
// dialog is up and holds the focus, as a person would act on it. A dialog
// that the steps leave open is closed after a while, and the run fails.
int Run(TfmNewSection& dialog, std::function<void()> steps)
{
    // played lets the steps run only once; the poll keeps firing every 5 ms until ShowModal
    // returns, but returns at once after that.
    bool played = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Waits until the dialog is shown and active and one of its own children has the focus, so
        // the first key reaches a control of the dialog and not another window.
        if (played || !dialog.isVisible() || !dialog.isActiveWindow() || !Focused() || !dialog.isAncestorOf(Focused()))
            return;
        played = true;
        // A failing QCOMPARE or QVERIFY inside steps returns only from this lambda: the failure is
        // recorded, the dialog may stay open, and the watchdog then ends it.
        steps();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setInterval(5000);
    // Ends a dialog still open after 5000 ms with result -1, so a stuck test finishes instead of
    // hanging in the modal loop.
    QObject::connect(&watchdog, &QTimer::timeout, [&] { dialog.done(-1); });
    poll.start();
    watchdog.start();
    // Blocks in the dialog's modal loop; both timers fire from within it.
    const int result = dialog.ShowModal();
    // A single-shot timer is no longer active once it has fired, so an inactive watchdog means the
    // watchdog closed the dialog. That case and a run whose steps never played both report -1,
    // which no expected result equals.
    if (!played || !watchdog.isActive()) return -1;
    return result;
}

QColor ShownBackground(QWidget* w)
{
    // grab renders the widget even while the dialog is hidden, which the tests use after a run has
    // ended.
    const QImage image = w->grab().toImage();
    // Samples 6 pixels in from the right edge at half height, to read the field's background
    // rather than its short texts; for a 157 by 21 field that is pixel (151, 10).
    return image.pixelColor(image.width() - 6, image.height() / 2);
}

// Background expected for a field without the focus and for a disabled one; White is the one
// expected for the focused field.
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor White(Qt::white);

}  // namespace

class TstNewSection : public QObject {
    Q_OBJECT
private slots:
    void settingsAndLayout();
    void keys_data();
    void keys();
    void enterAtOnceGivesUpperCaseName();
    void bothEmptyOk();
    void closingOtherwiseGivesCancel();
    void defaultFrameFollowsFocus();
    void glyphs();
    void focusRestoredWithCaretAtStart();
    void okClickedFocusOnOkNextTime();
    void disabledNameField();
    void positionFirstCentredThenKept();
    void caseModeCarriedOver();
    void shiftEnterAndShiftEscape();
};

void TstNewSection::settingsAndLayout()
{
    TfmNewSection d;
    QCOMPARE(d.windowTitle(), QString("fmNewSection"));
    QCOMPARE(d.size(), QSize(367, 116));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    QCOMPARE(d.minimumSize(), d.maximumSize());
    const Qt::WindowFlags flags = d.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    // The customize hint lets the flags checked below remove the title bar's buttons.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!(flags & Qt::WindowSystemMenuHint));
    QVERIFY(!(flags & Qt::WindowCloseButtonHint));
    // The desktop font at the desktop size.
    QCOMPARE(d.font().pointSizeF(), QApplication::font().pointSizeF());

    // Panel1 fills the whole client area, so the panel coordinates checked below equal dialog
    // coordinates.
    QCOMPARE(d.Panel1->geometry(), QRect(0, 0, 367, 116));
    QVERIFY(d.Panel1->frameShape() != QFrame::NoFrame);
    struct Place {
        QWidget* w;
        QRect r;
    };
    for (const Place& p :
         {Place{d.edSectionName, QRect(96, 12, 157, 21)}, Place{d.edSubitemString, QRect(96, 36, 250, 21)},
          Place{d.BitBtn1, QRect(104, 78, 75, 25)}, Place{d.BitBtn2, QRect(184, 78, 75, 25)}}) {
        QCOMPARE(p.w->parentWidget(), d.Panel1);
        QCOMPARE(p.w->geometry(), p.r);
    }
    for (QLabel* label : {d.Label1, d.Label2}) {
        QCOMPARE(label->parentWidget(), d.Panel1);
        // Each label's right edge sits at x 92, 4 pixels left of the fields at x 96, and right
        // alignment lines the colons up against that edge.
        QCOMPARE(label->geometry().x() + label->geometry().width(), 92);
        QVERIFY(label->alignment() & Qt::AlignRight);
        QVERIFY(label->width() >= label->sizeHint().width());  // never cut
    }
    QCOMPARE(d.Label1->text(), QString("Section name :"));
    QCOMPARE(d.Label2->text(), QString("Subitem string :"));
    QCOMPARE(d.BitBtn1->text(), QString("OK"));
    QCOMPARE(d.BitBtn2->text(), QString("Cancel"));
    QVERIFY(d.BitBtn1->isDefault());
    QVERIFY(!d.BitBtn2->isDefault());
    // ModalResult 1 and 2 are the values ShowModal returns for OK and Cancel throughout these
    // tests; the Escape rows of keys expect Cancel's 2.
    QVERIFY(d.BitBtn2->Cancel());
    QCOMPARE(d.BitBtn1->ModalResult(), 1);
    QCOMPARE(d.BitBtn2->ModalResult(), 2);
    QCOMPARE(d.edSectionName->CharCase(), ecUpperCase);
    QCOMPARE(d.edSubitemString->CharCase(), ecNormal);

    // Tab order: name, sub item, OK, Cancel, and round again.
    QWidget* w = d.edSectionName;
    // Starting from the name field, each step skips widgets that take no focus, such as the panel
    // and the labels, because nextInFocusChain visits them too. The last expected entry proves the
    // chain wraps from Cancel back to the name.
    for (QWidget* next : {static_cast<QWidget*>(d.edSubitemString), static_cast<QWidget*>(d.BitBtn1),
                          static_cast<QWidget*>(d.BitBtn2), static_cast<QWidget*>(d.edSectionName)}) {
        do w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus);
        QCOMPARE(w, next);
    }
}

void TstNewSection::keys_data()
{
    // Key, modifiers and result are stored as ints and cast back in keys; focus is checked only on
    // rows whose result is 0.
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("mods");
    QTest::addColumn<int>("result");  // 0: still open
    QTest::addColumn<QString>("focus");

    const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
    // Return, keypad Enter and Space close the dialog; on Cancel they give 2, because a focused
    // button acts rather than the default one.
    QTest::newRow("Enter in name") << "edSectionName" << int(Qt::Key_Return) << none << 1 << "";
    QTest::newRow("keypad Enter in sub item")
        << "edSubitemString" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1 << "";
    QTest::newRow("Enter on OK") << "BitBtn1" << int(Qt::Key_Return) << none << 1 << "";
    QTest::newRow("Enter on Cancel") << "BitBtn2" << int(Qt::Key_Return) << none << 2 << "";
    QTest::newRow("Escape in name") << "edSectionName" << int(Qt::Key_Escape) << none << 2 << "";
    QTest::newRow("Escape on OK") << "BitBtn1" << int(Qt::Key_Escape) << none << 2 << "";
    QTest::newRow("Space on OK") << "BitBtn1" << int(Qt::Key_Space) << none << 1 << "";
    QTest::newRow("Space on Cancel") << "BitBtn2" << int(Qt::Key_Space) << none << 2 << "";
    QTest::newRow("Tab") << "edSubitemString" << int(Qt::Key_Tab) << none << 0 << "BitBtn1";
    QTest::newRow("Tab wraps") << "BitBtn2" << int(Qt::Key_Tab) << none << 0 << "edSectionName";
    QTest::newRow("Shift+Tab wraps") << "edSectionName" << int(Qt::Key_Backtab) << shift << 0 << "BitBtn2";
    // Shift+Enter moves the focus forward like Tab instead of closing the dialog.
    QTest::newRow("Shift+Enter in name") << "edSectionName" << int(Qt::Key_Return) << shift << 0 << "edSubitemString";
    QTest::newRow("Shift+Enter in sub item") << "edSubitemString" << int(Qt::Key_Return) << shift << 0 << "BitBtn1";
    // On a button the arrow keys move the focus, Right and Down forward, Left and Up back, with
    // wrap-around; inside a field they leave the focus where it is.
    QTest::newRow("Right on OK") << "BitBtn1" << int(Qt::Key_Right) << none << 0 << "BitBtn2";
    QTest::newRow("Down on Cancel wraps") << "BitBtn2" << int(Qt::Key_Down) << none << 0 << "edSectionName";
    QTest::newRow("Left on OK") << "BitBtn1" << int(Qt::Key_Left) << none << 0 << "edSubitemString";
    QTest::newRow("Up on OK") << "BitBtn1" << int(Qt::Key_Up) << none << 0 << "edSubitemString";
    QTest::newRow("Up in a field moves no focus")
        << "edSubitemString" << int(Qt::Key_Up) << none << 0 << "edSubitemString";
    QTest::newRow("Left in a field moves no focus")
        << "edSubitemString" << int(Qt::Key_Left) << none << 0 << "edSubitemString";
}

void TstNewSection::keys()
{
    QFETCH(QString, start);
    QFETCH(int, key);
    QFETCH(int, mods);
    QFETCH(int, result);
    QFETCH(QString, focus);

    TfmNewSection d;
    d.setWindowTitle("Keys");
    d.edSectionName->SetText("Name");
    d.edSubitemString->SetText("Sub=1");
    // The focus is set before the run, and the step's first check proves that the dialog keeps it
    // rather than choosing its own control.
    d.findChild<QWidget*>(start)->setFocus();
    QString focusAfter;
    const int got = Run(d, [&] {
        QCOMPARE(FocusedName(), start);
        Key(Qt::Key(key), Qt::KeyboardModifiers(mods));
        // A key that left the dialog open has its resulting focus recorded, and the dialog is then
        // ended through Cancel; that is why rows with result 0 are checked against 2.
        if (d.isVisible()) {
            focusAfter = FocusedName();
            d.BitBtn2->click();
        }
    });
    if (result == 0) {
        QCOMPARE(got, 2);
        QCOMPARE(focusAfter, focus);
    } else {
        QCOMPARE(got, result);
    }
    // No key of the table changes a text.
    QCOMPARE(d.edSectionName->Text(), QString("NAME"));
    QCOMPARE(d.edSubitemString->Text(), QString("Sub=1"));
}

void TstNewSection::enterAtOnceGivesUpperCaseName()
{
    TfmNewSection d;
    d.setWindowTitle("Add Section...");
    d.edSectionName->SetText("New Section");
    d.edSubitemString->SetText("New Ident=");
    // Return is the only step: on a first showing the name field has the focus, and the default OK
    // closes with 1.
    QCOMPARE(Run(d, [] { Key(Qt::Key_Return); }), 1);
    QCOMPARE(d.edSectionName->Text(), QString("NEW SECTION"));
    QCOMPARE(d.edSubitemString->Text(), QString("New Ident="));
    QVERIFY(!d.isVisible());
}

void TstNewSection::bothEmptyOk()
{
    TfmNewSection d;
    d.edSectionName->SetText("");
    d.edSubitemString->SetText("");
    // OK is accepted with both fields empty, result 1, and the texts stay empty.
    QCOMPARE(Run(d, [&] { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); }), 1);
    QCOMPARE(d.edSectionName->Text(), QString());
    QCOMPARE(d.edSubitemString->Text(), QString());
}

void TstNewSection::closingOtherwiseGivesCancel()
{
    TfmNewSection d;
    // Any way of closing other than OK yields 2, even done with a result of its own such as 57.
    QCOMPARE(Run(d, [&] { d.close(); }), 2);
    QCOMPARE(Run(d, [&] { d.done(57); }), 2);
    QCOMPARE(Run(d,
                 [&] {
                     // The typing replaces the empty name text, the upper-case mode raises it, and
                     // its leading and trailing blanks are kept.
                     Type("  typed  ");
                     d.close();
                 }),
             2);
    // Texts can be read after a cancel: what the user left there, blanks kept.
    QCOMPARE(d.edSectionName->Text(), QString("  TYPED  "));
}

void TstNewSection::defaultFrameFollowsFocus()
{
    TfmNewSection d;
    QCOMPARE(Run(d,
                 [&] {
                     QVERIFY(d.edSectionName->hasFocus());
                     QVERIFY(d.BitBtn1->isDefault() && !d.BitBtn2->isDefault());
                     // Two Tabs go from the name through the sub item to OK, and OK stays the
                     // default all the way.
                     Key(Qt::Key_Tab);
                     Key(Qt::Key_Tab);
                     QVERIFY(d.BitBtn1->isDefault() && !d.BitBtn2->isDefault());
                     // With Cancel focused the default moves to Cancel, so Return there would
                     // cancel.
                     Key(Qt::Key_Tab);
                     QVERIFY(d.BitBtn2->hasFocus());
                     QVERIFY(!d.BitBtn1->isDefault() && d.BitBtn2->isDefault());
                     Key(Qt::Key_Tab);  // back in a field: OK is the default again
                     QVERIFY(d.BitBtn1->isDefault() && !d.BitBtn2->isDefault());
                     // Back in the name field, Return triggers OK again.
                     Key(Qt::Key_Return);
                 }),
             1);
}

void TstNewSection::glyphs()
{
    TfmNewSection d;
    for (TBitBtn* b : {d.BitBtn1, d.BitBtn2}) {
        // Each button has an icon, and its disabled rendering at 16 by 16 differs from the normal
        // one.
        QVERIFY(!b->icon().isNull());
        const QImage normal = b->icon().pixmap(16, 16, QIcon::Normal).toImage();
        const QImage disabled = b->icon().pixmap(16, 16, QIcon::Disabled).toImage();
        QVERIFY(normal != disabled);
    }
    // The two glyphs differ, and the enabled ones are coloured.
    QVERIFY(d.BitBtn1->icon().pixmap(16, 16).toImage() != d.BitBtn2->icon().pixmap(16, 16).toImage());
}

void TstNewSection::focusRestoredWithCaretAtStart()
{
    TfmNewSection d;
    d.edSectionName->SetText("First");
    d.edSubitemString->SetText("one=1");
    // First opening: the first control, its text selected.
    QCOMPARE(Run(d,
                 [&] {
                     // On the first showing, the first control in the tab order has the focus with
                     // all its text selected, in the upper case that SetText left.
                     QVERIFY(d.edSectionName->hasFocus());
                     QCOMPARE(d.edSectionName->selectedText(), QString("FIRST"));
                     QCOMPARE(ShownBackground(d.edSectionName), White);
                     QCOMPARE(ShownBackground(d.edSubitemString), Silver);
                     Key(Qt::Key_Tab);
                     QCOMPARE(d.edSubitemString->selectedText(), QString("one=1"));
                     // End drops the selection before Escape, so the later checks show that the
                     // selection is redone on reopening, not kept.
                     Key(Qt::Key_End);
                     Key(Qt::Key_Escape);
                 }),
             2);
    // Hidden, the field keeps its focused look.
    QCOMPARE(ShownBackground(d.edSubitemString), White);

    // A caller sets the text: back in the same field, its text selected, so
    // that typing replaces the preset.
    d.edSubitemString->SetText("New Ident=");
    QCOMPARE(Run(d,
                 [&] {
                     QVERIFY(d.edSubitemString->hasFocus());
                     QCOMPARE(d.edSubitemString->selectedText(), QString("New Ident="));
                     // Typing over the selection replaces the preset, so the saved text becomes
                     // just X.
                     Type("X");
                     Key(Qt::Key_Return);
                 }),
             1);
    QCOMPARE(d.edSubitemString->Text(), QString("X"));

    // Nothing set: the text is selected again.
    QCOMPARE(Run(d,
                 [&] {
                     // No text was set since the last run, yet the whole text is selected again
                     // when the dialog returns to the last field.
                     QCOMPARE(d.edSubitemString->selectedText(), QString("X"));
                     Key(Qt::Key_Escape);
                 }),
             2);
}

void TstNewSection::okClickedFocusOnOkNextTime()
{
    TfmNewSection d;
    d.edSectionName->SetText("A");
    // Closing with a click on OK makes OK the focused control on the next showing, which leaves
    // the name field with the unfocused Silver background.
    QCOMPARE(Run(d, [&] { QTest::mouseClick(d.BitBtn1, Qt::LeftButton); }), 1);
    d.edSectionName->SetText("B");
    QCOMPARE(Run(d,
                 [&] {
                     QVERIFY(d.BitBtn1->hasFocus());
                     QCOMPARE(ShownBackground(d.edSectionName), Silver);
                     Key(Qt::Key_Return);
                 }),
             1);
    // Return on the focused OK keeps the text set before the run; B is already upper case.
    QCOMPARE(d.edSectionName->Text(), QString("B"));
}

void TstNewSection::disabledNameField()
{
    TfmNewSection d;
    d.edSectionName->SetText("Mine");
    QCOMPARE(Run(d, [] { Key(Qt::Key_Escape); }), 2);  // closed with the focus in the name

    d.setWindowTitle("Add to this Section...");
    d.edSectionName->SetText("Favourites");
    // With the name field disabled, the dialog cannot return the focus to it after the earlier
    // cancel, so the focus goes to the sub item, with its text selected.
    d.edSectionName->setEnabled(false);
    d.edSubitemString->SetText("/tmp/a.ini");
    QCOMPARE(Run(d,
                 [&] {
                     QVERIFY(d.edSubitemString->hasFocus());
                     QCOMPARE(d.edSubitemString->selectedText(), QString("/tmp/a.ini"));
                     QCOMPARE(ShownBackground(d.edSubitemString), White);
                     QCOMPARE(ShownBackground(d.edSectionName), Silver);
                     QVERIFY(!d.edSectionName->isEnabled());
                     // Shift+Tab from the sub item skips the disabled name field and wraps to
                     // Cancel, and Right on Cancel wraps forward past it as well.
                     Key(Qt::Key_Backtab, Qt::ShiftModifier);
                     QVERIFY(d.BitBtn2->hasFocus());
                     Key(Qt::Key_Right);
                     QVERIFY(d.edSubitemString->hasFocus());
                     Key(Qt::Key_Tab);
                     // Tab reaches OK, and Left on OK goes back to the sub item, again skipping
                     // the disabled field.
                     Key(Qt::Key_Left);
                     QVERIFY(d.edSubitemString->hasFocus());
                     Key(Qt::Key_Return);
                 }),
             1);
    // The disabled field was still raised to upper case by SetText, and its text comes back
    // unchanged.
    QCOMPARE(d.edSectionName->Text(), QString("FAVOURITES"));
    QCOMPARE(d.edSubitemString->Text(), QString("/tmp/a.ini"));

    // Enabled again, the focus stays where it was last.
    d.edSectionName->setEnabled(true);
    // Enabling the name field again does not move the focus back to it; the dialog reopens in the
    // sub item, where the focus was last.
    QCOMPARE(Run(d,
                 [&] {
                     QVERIFY(d.edSubitemString->hasFocus());
                     Key(Qt::Key_Escape);
                 }),
             2);
}

void TstNewSection::positionFirstCentredThenKept()
{
    TfmNewSection d;
    QPoint first;
    QCOMPARE(Run(d,
                 [&] {
                     first = d.frameGeometry().topLeft();
                     Key(Qt::Key_Escape);
                 }),
             2);
    // Centring uses the frame geometry, window decorations included, with integer halving. On a
    // 1920 by 1080 screen at the origin, a 373 by 143 frame gets its top left at (773, 468).
    const QRect screen = d.screen()->geometry();
    const QSize size = d.frameGeometry().size();
    QCOMPARE(first, QPoint(screen.x() + (screen.width() - size.width()) / 2,
                           screen.y() + (screen.height() - size.height()) / 2));

    // Dragged somewhere else and cancelled: it opens there again.
    QCOMPARE(Run(d,
                 [&] {
                     // A move inside the modal loop stands for a drag by the user; the dialog
                     // keeps the spot across a cancel.
                     d.move(31, 47);
                     Key(Qt::Key_Escape);
                 }),
             2);
    QCOMPARE(Run(d,
                 [&] {
                     // For a top-level widget, pos is the top left of its frame, which is the
                     // point move set.
                     QCOMPARE(d.pos(), QPoint(31, 47));
                     Key(Qt::Key_Return);
                 }),
             1);
}

void TstNewSection::caseModeCarriedOver()
{
    TfmNewSection d;
    // Set before the text, the upper-case mode raises the preset path.
    d.edSubitemString->SetCharCase(ecUpperCase);
    d.edSubitemString->SetText("/home/me/a.ini");
    QCOMPARE(Run(d, [] { Key(Qt::Key_Return); }), 1);
    QCOMPARE(d.edSubitemString->Text(), QString("/HOME/ME/A.INI"));

    // The next caller does not set the case: typing still comes out upper case.
    d.edSubitemString->SetText("");
    QCOMPARE(Run(d,
                 [&] {
                     // The previous run ended with Return in the name field, so the focus comes
                     // back there and Tab reaches the sub item.
                     Key(Qt::Key_Tab);
                     QVERIFY(d.edSubitemString->hasFocus());
                     Type("key=value");
                     Key(Qt::Key_Return);
                 }),
             1);
    QCOMPARE(d.edSubitemString->CharCase(), ecUpperCase);
    QCOMPARE(d.edSubitemString->Text(), QString("KEY=VALUE"));

    // Back in normal case, typed text keeps its lower case. It replaces the whole text because the
    // reopened dialog focuses the sub item, where the last run ended, with its text selected.
    d.edSubitemString->SetCharCase(ecNormal);
    QCOMPARE(Run(d,
                 [&] {
                     Type("x=y");
                     Key(Qt::Key_Return);
                 }),
             1);
    QCOMPARE(d.edSubitemString->Text(), QString("x=y"));
}

void TstNewSection::shiftEnterAndShiftEscape()
{
    TfmNewSection d;
    d.edSectionName->SetText("S");
    d.edSubitemString->SetText("New Ident=");
    // The focus is preset in the sub item, and the dialog keeps it.
    d.edSubitemString->setFocus();
    QCOMPARE(Run(d,
                 [&] {
                     QVERIFY(d.edSubitemString->hasFocus());
                     Key(Qt::Key_End);
                     Type("5");
                     QCOMPARE(d.edSubitemString->Text(), QString("New Ident=5"));
                     // Shift+Escape does not close the dialog: it reverts the field to the text it
                     // had when the dialog opened, dropping the typed 5.
                     Key(Qt::Key_Escape, Qt::ShiftModifier);
                     QVERIFY(d.isVisible());
                     QCOMPARE(d.edSubitemString->Text(), QString("New Ident="));
                     Key(Qt::Key_End);
                     Type("7");
                     // Shift+Return moves the focus on to OK without closing, and the Return that
                     // follows on OK accepts the text with the 7.
                     Key(Qt::Key_Return, Qt::ShiftModifier);
                     QVERIFY(d.isVisible());
                     QVERIFY(d.BitBtn1->hasFocus());
                     Key(Qt::Key_Return);
                 }),
             1);
    QCOMPARE(d.edSubitemString->Text(), QString("New Ident=7"));
}

// QTEST_MAIN supplies main with a QApplication, which these widget tests need; the .moc include
// carries the meta-object code for the class declared in this .cpp file.
QTEST_MAIN(TstNewSection)
#include "tst_newsection.moc"
