/*
 * Drives TEditN through simulated key presses, clipboard pastes, mouse clicks and focus changes,
 * and checks its text, caret, selection and painted colours. Each test builds a fresh Form, so
 * focus order and text start from a known state. Type feeds characters as key events, and
 * ShownBackground samples the rendered widget rather than its palette. Tests that depend on focus
 * moving wait for the window to become active before pressing Tab.
 */
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include "controls/editn.h"

namespace {

// What the field shows as its background: a pixel right of the text.
QColor ShownBackground(QWidget* w)
{
    // grab() renders the widget as the style paints it, so the colour checked is what the user
    // sees and not just a palette entry.
    const QImage image = w->grab().toImage();
    // The sample point is 6 pixels in from the right edge at half height, which the short texts
    // used here never reach; a 100x20 field is sampled at (94, 10).
    return image.pixelColor(image.width() - 6, image.height() / 2);
}

// Types `text` as key presses carrying those characters.
void Type(QWidget* w, const QString& text)
{
    // Key_unknown with the character as the event text sends only text, so characters with no key
    // code, such as ß or é, still arrive through the field's normal typing path.
    for (const QChar ch : text) QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A window with a button and two fields.
struct Form {
    // The window is the Qt parent of the button and both fields, so destroying a Form deletes them
    // with it.
    QWidget window;
    QPushButton* button = new QPushButton("Go", &window);
    TEditN* a = new TEditN(&window);
    TEditN* b = new TEditN(&window);
    // The button is added before the fields, so Tab from the button reaches a and then b, the
    // order the focus tests rely on.
    Form()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        layout->addWidget(a);
        layout->addWidget(b);
        // The window is shown and activated so that focus and key events reach the widgets.
        window.show();
        window.activateWindow();
    }
};

}  // namespace

class TstEditN : public QObject {
    Q_OBJECT
private slots:
    void upperCaseWhileTyping_data();
    void upperCaseWhileTyping();
    void upperCaseOnPasteAndSetText();
    void switchingCaseMode();
    void focusColours();
    void autoSelectByKeyboardOnly();
    void enterMovesOnWithoutDefaultButton();
    void shiftEscapeRestoresEnteredText();
};

// The mode column holds the case enum as an int and is cast back in the test. The sharp s row
// shows upper-casing can lengthen text: "straße" is 6 characters typed but "STRASSE" is 7 shown.
void TstEditN::upperCaseWhileTyping_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("normal keeps case") << int(ecNormal) << "New ident=x"
                                       << "New ident=x";
    QTest::newRow("upper") << int(ecUpperCase) << "new section"
                           << "NEW SECTION";
    QTest::newRow("sharp s") << int(ecUpperCase) << QString::fromUtf8("straße") << "STRASSE";
    QTest::newRow("accents") << int(ecUpperCase) << QString::fromUtf8("é/à.ini") << QString::fromUtf8("É/À.INI");
}

void TstEditN::upperCaseWhileTyping()
{
    QFETCH(int, mode);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Form f;
    f.a->SetCharCase(TEditCharCase(mode));
    f.a->setFocus();
    Type(f.a, typed);
    QCOMPARE(f.a->Text(), shown);
    // The caret must follow the converted text. For "straße" it ends at 7, not at the 6 characters
    // typed.
    QCOMPARE(f.a->cursorPosition(), int(shown.size()));
}

void TstEditN::upperCaseOnPasteAndSetText()
{
    Form f;
    f.a->SetCharCase(ecUpperCase);
    f.a->setFocus();
    Type(f.a, "ab");
    // The pasted text is appended after "AB" and converted as well, so the result reads
    // AB/TMP/STRASSE.INI.
    QApplication::clipboard()->setText(QString::fromUtf8("/tmp/straße.ini"));
    QTest::keyClick(f.a, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.a->Text(), QString::fromUtf8("AB/TMP/STRASSE.INI"));

    // SetText converts like typing does, but it leaves the caret at 0 with no selection.
    f.a->SetText(QString::fromUtf8("c:\\work\\é.ini"));
    QCOMPARE(f.a->Text(), QString::fromUtf8("C:\\WORK\\É.INI"));
    QCOMPARE(f.a->cursorPosition(), 0);
    QVERIFY(!f.a->hasSelectedText());
}

void TstEditN::switchingCaseMode()
{
    Form f;
    f.b->SetText("Mixed Case");
    // Switching to upper case converts the existing text at once. Switching back to normal at 105
    // does not restore the old case.
    f.b->SetCharCase(ecUpperCase);
    QCOMPARE(f.b->Text(), QString("MIXED CASE"));
    f.b->SetCharCase(ecNormal);
    QCOMPARE(f.b->Text(), QString("MIXED CASE"));
    f.b->setFocus();
    // end(false) moves the caret to the end without selecting, so the typed text is appended
    // instead of replacing everything.
    f.b->end(false);
    Type(f.b, " and more");
    QCOMPARE(f.b->Text(), QString("MIXED CASE and more"));
    f.b->SetText("lower");
    QCOMPARE(f.b->Text(), QString("lower"));
}

void TstEditN::focusColours()
{
    Form f;
    // The button takes focus first so that both fields start out never focused.
    f.button->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    const QColor silver(0xC0, 0xC0, 0xC0), white(Qt::white), navy(0, 0, 0x80);
    // Before the first focus: silver with the window's text colour.
    QCOMPARE(ShownBackground(f.a), silver);
    QCOMPARE(f.a->palette().color(QPalette::Text), f.window.palette().color(QPalette::WindowText));

    // Tab gives a a white background with navy text, while b, still unfocused, stays silver.
    QTest::keyClick(f.button, Qt::Key_Tab);
    QVERIFY(f.a->hasFocus());
    QCOMPARE(ShownBackground(f.a), white);
    QCOMPARE(f.a->palette().color(QPalette::Text), navy);
    QCOMPARE(ShownBackground(f.b), silver);

    QTest::keyClick(f.a, Qt::Key_Tab);
    QVERIFY(f.b->hasFocus());
    QCOMPARE(ShownBackground(f.a), silver);
    // After losing focus the text turns black, which is not the window text colour the field
    // showed before its first focus.
    QCOMPARE(f.a->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(ShownBackground(f.b), white);

    // A disabled field keeps its silver background and shows its text grey.
    f.a->SetText("WWWWWWWW");
    f.a->setEnabled(false);
    QCOMPARE(ShownBackground(f.a), silver);
    const QImage image = f.a->grab().toImage();
    // The scan starts from white (255) and keeps the darkest grey over the left half, where the
    // row of W glyphs lies. The check then requires grey text, neither black nor invisible.
    int darkest = 255;
    for (int x = 0; x < image.width() / 2; ++x) darkest = std::min(darkest, qGray(image.pixel(x, image.height() / 2)));
    QVERIFY2(darkest <= 0x90 && darkest >= 0x60, qPrintable(QString::number(darkest)));
}

void TstEditN::autoSelectByKeyboardOnly()
{
    Form f;
    f.a->SetText("alpha");
    f.b->SetText("beta");
    f.button->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));

    // Focus gained by Tab or Backtab selects the whole text.
    QTest::keyClick(f.button, Qt::Key_Tab);
    QCOMPARE(f.a->selectedText(), QString("alpha"));
    QTest::keyClick(f.a, Qt::Key_Tab);
    QCOMPARE(f.b->selectedText(), QString("beta"));
    QTest::keyClick(f.b, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(f.a->selectedText(), QString("alpha"));

    // A click places the caret and selects nothing.
    QTest::mouseClick(f.b, Qt::LeftButton, Qt::NoModifier, QPoint(4, f.b->height() / 2));
    QVERIFY(f.b->hasFocus());
    QVERIFY(!f.b->hasSelectedText());
    QCOMPARE(f.b->cursorPosition(), 0);

    // With auto-select off, a Backtab into a leaves nothing selected.
    f.a->SetAutoSelect(false);
    QTest::keyClick(f.b, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(f.a->hasFocus());
    QVERIFY(!f.a->hasSelectedText());
}

void TstEditN::enterMovesOnWithoutDefaultButton()
{
    Form f;
    f.a->SetText("one");
    f.b->SetText("two");
    f.a->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
    };
    // Each press variant is checked separately: plain Return, Shift+Return and keypad Enter. None
    // of the Form's buttons is a default button, so Enter moves focus instead of clicking one.
    for (const Press& p : {Press{Qt::Key_Return, Qt::NoModifier}, Press{Qt::Key_Return, Qt::ShiftModifier},
                           Press{Qt::Key_Enter, Qt::KeypadModifier}}) {
        // Focus is set back on a at the start of each round because the previous press moved it to
        // b.
        f.a->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(f.a, p.key, p.mods);
        QVERIFY(f.b->hasFocus());
        // Arriving at b by Enter selects its text just as Tab does, and a's text is left
        // untouched.
        QCOMPARE(f.b->selectedText(), QString("two"));
        QCOMPARE(f.a->Text(), QString("one"));
    }
}

void TstEditN::shiftEscapeRestoresEnteredText()
{
    Form f;
    f.a->SetText("before");
    f.button->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    // Tab selects "before", so the typed text replaces it.
    QTest::keyClick(f.button, Qt::Key_Tab);
    Type(f.a, "typed");  // replaces the selection
    QCOMPARE(f.a->Text(), QString("typed"));
    QTest::keyClick(f.a, Qt::Key_Escape, Qt::ShiftModifier);
    QCOMPARE(f.a->Text(), QString("before"));
    // undo brings "typed" back, so the Shift+Escape restore goes through the field's undo history.
    f.a->undo();
    QCOMPARE(f.a->Text(), QString("typed"));

    // Leaving and entering again makes the current text the one to go back to.
    QTest::keyClick(f.a, Qt::Key_Tab);
    // Backtab re-enters a and selects "typed", so "x" replaces it. Shift+Escape then returns to
    // "typed", not "before".
    QTest::keyClick(f.b, Qt::Key_Backtab, Qt::ShiftModifier);
    Type(f.a, "x");
    QTest::keyClick(f.a, Qt::Key_Escape, Qt::ShiftModifier);
    QCOMPARE(f.a->Text(), QString("typed"));
}

QTEST_MAIN(TstEditN)
#include "tst_editn.moc"
